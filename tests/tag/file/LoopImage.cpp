#include "LoopImage.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixtures {

LoopImage::LoopImage(const std::vector<std::string>& mkfs, long long size)
{
    const auto make = FindProgram(mkfs.at(0));
    const auto mount = FindProgram("mount");
    if (::geteuid() != 0 || !make || !mount || !FindProgram("umount")) {
        why_ = "needs root, mount, umount and " + mkfs.at(0) + " on PATH, to mount a loop image";
        return;
    }
    const std::string image = folder_.Path("fs.img");
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, size) == 0;
    if (fd >= 0)
        ::close(fd);
    std::vector<std::string> argv = mkfs;
    argv.push_back(image);
    // Other users reach the mount too, where a test acts as one.
    if (!sized || ::chmod(folder_.Path("").c_str(), 0755) != 0 || ::mkdir(mount_.c_str(), 0755) != 0 ||
        Run(argv).exitCode != 0) {
        why_ = "could not make the " + mkfs.at(0) + " image";
        return;
    }
    mounted_ = Run({*mount, "-o", "loop", image, mount_}).exitCode == 0;
    if (!mounted_)
        why_ = "could not mount a loop image (no loop device here?)";
}

LoopImage::~LoopImage()
{
    // Lazily where a straight unmount fails, so the image can go at least.
    if (mounted_ && Run({"umount", mount_}).exitCode != 0)
        Run({"umount", "-l", mount_});
}

}  // namespace fixtures
