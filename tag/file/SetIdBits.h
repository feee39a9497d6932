// What a write by this process does to a file's set-user-ID and
// set-group-ID bits, so that a file rewritten under a new inode keeps them
// exactly as a write in place would have.
#pragma once

#include <sys/types.h>

namespace ID3v2 {

// The permission bits (07777) of mode as the kernel leaves them once this
// process has written the file: set-user-ID dropped, and set-group-ID
// dropped where the group may execute, unless the process may keep them
// (CAP_FSETID, as root). A set-group-ID without group execute and the
// sticky bit stay.
mode_t ModeAfterWrite(mode_t mode);

}  // namespace ID3v2
