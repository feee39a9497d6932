// Filling the window's file list with a large folder, against a bare
// readdir of the same folder.
#pragma once

#include <string>

namespace bench {

void RunFolderListBench(const std::string& workFolder);

}  // namespace bench
