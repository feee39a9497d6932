/*
 * Mounts an overlay of three sibling folders, all under the test's own folder because overlayfs
 * needs upper and work on one file system.
 */
#include "OverlayFolder.h"

#include "ChildProcess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace fixtures {

namespace {

bool KernelHasOverlay()
{
    // Lines read like "nodev", a tab, "overlay", so only the end is compared; the length check
    // keeps the subtraction from wrapping.
    std::ifstream systems("/proc/filesystems");
    for (std::string line; std::getline(systems, line);)
        if (line.size() >= 7 && line.compare(line.size() - 7, 7, "overlay") == 0)
            return true;
    return false;
}

}  // namespace

OverlayFolder::OverlayFolder()
{
    if (::geteuid() != 0 || !KernelHasOverlay()) {
        SetMissing("needs root and a kernel with overlayfs to mount a folder through overlayfs");
        return;
    }
    const std::string lower = Folder().Path("lower");
    const std::string upper = Folder().Path("upper");
    const std::string work = Folder().Path("work");
    // A failure here sets no missing reason, so the test fails, not skips.
    for (const std::string& folder : {lower, upper, work})
        if (::mkdir(folder.c_str(), 0755) != 0)
            return;
    Mount({"mount", "-t", "overlay", "overlay", "-o", "lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work,
           MountPoint()},
          {"umount", MountPoint()});
}

}  // namespace fixtures
