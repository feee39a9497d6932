// A file's extended attributes, copied from one open file to another. The
// access control list is one of them ("system.posix_acl_access"), so it
// travels too, entry for entry.
#pragma once

#include "tag/file/Failure.h"

namespace ID3v2 {

// Gives to exactly the attributes of from that this process can see: each
// one set to the same value, and every other one that to has (one put there
// by the folder's default ACL, say) removed; file capabilities
// ("security.capability") alone are not copied, as a write drops them. A
// file system that keeps no attributes has none to copy. False when any of
// them cannot be read, set or removed; *why, when given, then tells whether
// it was the access control list or another attribute.
bool CopyExtendedAttributes(int from, int to, Failure* why = nullptr);

}  // namespace ID3v2
