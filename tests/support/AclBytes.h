// Access control lists built byte by byte, to set on a file as its
// "system.posix_acl_access" attribute without the acl tools.
#pragma once

#include <initializer_list>
#include <string>

namespace fixtures {

// A POSIX access control list as Linux keeps it in the attributes
// "system.posix_acl_access" and "system.posix_acl_default":
//   version 2 (4) | entries: tag (2) | permissions (2) | id (4)
// little-endian, entries in the order given (the kernel wants them sorted by
// tag, then id). The owner, owning group, mask and other entries have no id.
enum AclTag { kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10,
              kAclOther = 0x20 };
struct AclEntry {
    AclTag tag;
    int permissions;  // 4 read, 2 write, 1 execute
    unsigned id = 0xFFFFFFFF;
};
std::string Acl(std::initializer_list<AclEntry> entries);

}  // namespace fixtures
