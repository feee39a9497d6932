/*
 * Makes a FAT image in a temporary folder, mounts it with fusefat and, on destruction, unmounts it
 * with fusermount; a step that fails leaves its reason in why_, and Mounted() needs that to be
 * empty.
 */
#include "FatImage.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace fixtures {

FatImage::FatImage()
{
    const auto mkfs = FindProgram("mkfs.vfat");
    const auto fusefat = FindProgram("fusefat");
    fusermount_ = FindProgram("fusermount").value_or("");
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || !mkfs || !fusefat || fusermount_.empty()) {
        why_ = "needs root, /dev/fuse, and mkfs.vfat (dosfstools) and fusefat on PATH to mount a FAT image";
        return;
    }
    const std::string image = folder_.Path("fat.img");
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, 16 << 20) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!sized || ::mkdir(mount_.c_str(), 0755) != 0 || Run({*mkfs, image}).exitCode != 0 ||
        Run({*fusefat, "-o", "rw+", image, mount_}).exitCode != 0) {
        why_ = "could not make or mount the FAT image";
        return;
    }
    mounted_ = true;
    struct stat outside {};
    struct stat inside {};
    // A folder with something mounted on it has another device number than its parent; equal
    // numbers mean mount_ is still a plain folder, whatever fusefat's exit code said.
    if (::stat(folder_.Path("").c_str(), &outside) != 0 || ::stat(mount_.c_str(), &inside) != 0 ||
        inside.st_dev == outside.st_dev)
        why_ = "the FAT image is not mounted";
}

FatImage::~FatImage()
{
    // Unmounting fails while the mount is busy, so it is tried up to 50 times, 100 ms apart: some
    // five seconds at most.
    for (int attempt = 0; mounted_ && attempt < 50; ++attempt) {
        mounted_ = Run({fusermount_, "-u", mount_}).exitCode != 0;
        if (mounted_)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace fixtures
