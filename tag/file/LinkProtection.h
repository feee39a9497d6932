// Links the kernel will not follow for this user: with fs.protected_symlinks
// set, another user's link in a sticky folder that everyone may write.
#pragma once

#include <string>

namespace ID3v2 {

// Whether the kernel refuses to open path (EACCES) although it opens the
// file that path names once its links are resolved: it refused a link on
// the way, not the file or a folder.
bool RefusedForALink(const std::string& path);

}  // namespace ID3v2
