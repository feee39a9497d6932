// The inode flags of a file (append-only, immutable, no access times, ...)
// as chattr sets them, for the tests that give a file or folder such flags.
#pragma once

#include <string>

namespace fixtures {

// The flags, or -1 when they cannot be read.
int GetFlags(const std::string& path);

bool SetFlags(const std::string& path, int flags);

}  // namespace fixtures
