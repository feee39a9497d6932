/*
 * Checks for root and the tools, then makes, formats and mounts an image, each step only if the
 * one before succeeded. Only lacking prerequisites are reported through SetMissing.
 */
#include "FatImage.h"

#include "ChildProcess.h"

#include <unistd.h>

namespace fixtures {

FatImage::FatImage()
{
    const auto mkfs = FindProgram("mkfs.vfat");
    const auto fusefat = FindProgram("fusefat");
    const auto fusermount = FindProgram("fusermount");
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || !mkfs || !fusefat || !fusermount) {
        SetMissing("needs root, /dev/fuse, and mkfs.vfat (dosfstools), fusefat and fusermount on PATH to mount a "
                   "FAT image");
        return;
    }
    // 32 << 20 is 33554432 bytes.
    const std::string image = MakeImage(32 << 20);
    if (!image.empty() && Run({*mkfs, image}).exitCode == 0)
        Mount({*fusefat, "-o", "rw+", image, MountPoint()}, {*fusermount, "-u", MountPoint()});
}

}  // namespace fixtures
