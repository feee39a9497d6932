/*
 * Formats an image with the mkfs command given and mounts it through a loop device. Lacking
 * prerequisites are reported through SetMissing; a failed format leaves nothing mounted.
 */
#include "LoopImage.h"

#include "ChildProcess.h"

#include <unistd.h>

namespace fixtures {

LoopImage::LoopImage(const std::vector<std::string>& mkfs, long long bytes)
{
    const auto make = FindProgram(mkfs.at(0));
    const auto mount = FindProgram("mount");
    const auto umount = FindProgram("umount");
    if (::geteuid() != 0 || ::access("/dev/loop-control", R_OK | W_OK) != 0 || !make || !mount || !umount) {
        SetMissing("needs root, /dev/loop-control, and mount, umount and " + mkfs.at(0) +
                   " on PATH to mount a loop image");
        return;
    }
    const std::string image = MakeImage(bytes);
    std::vector<std::string> argv = mkfs;
    // The path found replaces the bare name, the options stay, and the image goes last. An empty
    // mkfs has already thrown at the first at(0).
    argv.at(0) = *make;
    argv.push_back(image);
    if (!image.empty() && Run(argv).exitCode == 0)
        Mount({*mount, "-o", "loop", image, MountPoint()}, {*umount, MountPoint()});
}

}  // namespace fixtures
