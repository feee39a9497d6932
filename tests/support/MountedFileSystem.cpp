#include "MountedFileSystem.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace fixtures {

std::string MountedFileSystem::MakeImage(long long bytes)
{
    const std::string image = folder_.Path("image");
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && ::ftruncate(fd, bytes) == 0;
    if (fd >= 0)
        ::close(fd);
    return made ? image : std::string();
}

void MountedFileSystem::Mount(const std::vector<std::string>& mount, std::vector<std::string> unmount)
{
    // Other users reach the mount too, where a test acts as one.
    if (::chmod(folder_.Path("").c_str(), 0755) != 0 || ::mkdir(mount_.c_str(), 0755) != 0)
        return;
    unmount_ = std::move(unmount);
    mounted_ = Run(mount).exitCode == 0;
    struct stat outside {};
    struct stat inside {};
    // A mount that did not happen leaves the folder on the outer file system.
    mounted_ = mounted_ && ::stat(folder_.Path("").c_str(), &outside) == 0 &&
               ::stat(mount_.c_str(), &inside) == 0 && inside.st_dev != outside.st_dev;
}

bool MountedFileSystem::Unmount()
{
    for (int attempt = 0; mounted_ && attempt < 50; ++attempt) {
        mounted_ = Run(unmount_).exitCode != 0;
        if (mounted_)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !mounted_;
}

MountedFileSystem::~MountedFileSystem()
{
    // Lazily at the last, so that removing the folder cannot reach inside.
    if (!Unmount())
        Run({"umount", "-l", mount_});
}

}  // namespace fixtures
