#include "FuseFolder.h"

#include "Files.h"

#include <chrono>
#include <thread>

namespace fixtures {

bool FuseFolderHolds(const std::string& folder, const std::vector<std::string>& names)
{
    // A minute at most: on a busy machine FUSE can take its time.
    for (int attempt = 0; attempt < 1200; ++attempt) {
        if (FolderNames(folder) == names)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace fixtures
