/*
 * Sets up a file system in steps that each need the one before: check privileges and programs,
 * make a blank image, format it, mount it, then compare device numbers. The first check alone
 * fills missing_; a later failure leaves it empty with mounted_ false, so a test can tell "cannot
 * run here" from "went wrong". The destructor unmounts only what was confirmed as mounted.
 */
#include "MountedImage.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace fixtures {

namespace {

constexpr off_t kImageBytes = off_t{32} << 20;

bool RunProgram(const std::vector<std::string>& argv)
{
    return Run(argv).exitCode == 0;
}

bool MakeEmptyImage(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // ftruncate lengthens the file without writing data, so the 32 MiB read as zeros and take up
    // hardly any disk space.
    const bool made = fd >= 0 && ::ftruncate(fd, kImageBytes) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

}  // namespace

MountedImage::MountedImage(Kind kind)
{
    const bool fuse = kind == Kind::kFatThroughFuse;
    const auto mkfs = FindProgram(fuse ? "mkfs.vfat" : "mkfs.ext4");
    const auto mounter = FindProgram(fuse ? "fusefat" : "mount");
    const auto unmounter = FindProgram(fuse ? "fusermount" : "umount");
    const char* device = fuse ? "/dev/fuse" : "/dev/loop-control";
    // The unmounting program is looked for up front too, so that nothing gets mounted that could
    // not be taken down again.
    if (::geteuid() != 0 || ::access(device, R_OK | W_OK) != 0 || !mkfs || !mounter || !unmounter) {
        missing_ = std::string("needs root, ") + device +
                   (fuse ? ", and mkfs.vfat (dosfstools), fusefat and fusermount on PATH to mount a FAT image"
                         : ", and mkfs.ext4 and mount on PATH to mount an ext4 image");
        return;
    }
    unmount_ = *unmounter;
    const std::string image = folder_.Path("image");
    if (!MakeEmptyImage(image) || ::mkdir(mount_.c_str(), 0755) != 0)
        return;
    const bool made = fuse ? RunProgram({*mkfs, image}) : RunProgram({*mkfs, "-q", "-F", "-I", "128", image});
    if (!made)
        return;
    mounted_ = fuse ? RunProgram({*mounter, "-o", "rw+", image, mount_})
                    : RunProgram({*mounter, "-o", "loop", image, mount_});
    struct stat outside {};
    struct stat inside {};
    // A mount that did not happen leaves the folder on the outer file system.
    mounted_ = mounted_ && ::stat(folder_.Path("").c_str(), &outside) == 0 &&
               ::stat(mount_.c_str(), &inside) == 0 && inside.st_dev != outside.st_dev;
}

MountedImage::~MountedImage()
{
    // FUSE may still be busy with a file closed a moment ago.
    const std::vector<std::string> argv =
        unmount_.find("fusermount") != std::string::npos ? std::vector<std::string>{unmount_, "-u", mount_}
                                                          : std::vector<std::string>{unmount_, mount_};
    // At most 50 tries with 100 ms between them, so about 5 s of waiting. This body runs before
    // folder_ is destroyed, so the mount goes before the folder under it is deleted.
    for (int attempt = 0; mounted_ && attempt < 50; ++attempt) {
        mounted_ = !RunProgram(argv);
        if (mounted_)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace fixtures
