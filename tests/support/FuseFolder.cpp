/*
 * Compares with a sorted listing, so the names must come sorted too.
 */
#include "FuseFolder.h"

#include "Files.h"

#include <chrono>
#include <thread>

namespace fixtures {

bool FuseFolderHolds(const std::string& folder, const std::vector<std::string>& names)
{
    // 40 looks, 50 ms apart, make two seconds.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (FolderNames(folder) == names)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace fixtures
