// What a folder on a FUSE file system holds once FUSE has dropped what it
// hides: the FUSE library keeps a file that is still open when something is
// renamed over it under a hidden name, and removes it only a moment after
// it was closed, after the save returned.
#pragma once

#include <string>
#include <vector>

namespace fixtures {

// Whether the folder comes to hold exactly these names within a minute.
bool FuseFolderHolds(const std::string& folder, const std::vector<std::string>& names);

}  // namespace fixtures
