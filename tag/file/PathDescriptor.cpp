#include "tag/file/PathDescriptor.h"

#include "tag/file/DescriptorPath.h"
#include "tag/file/OwnDescriptors.h"

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <utility>

namespace ID3v2 {

PathOpen OpenRegularThroughPath(int folder, const std::string& name, bool followLinks, FileHandle* file,
                                struct stat* info, Failure* why)
{
    const auto refused = [&](Failure failure) {
        Fail(why, std::move(failure));
        return PathOpen::kRefused;
    };
    const FileHandle path(
        ::openat(folder, name.c_str(), O_PATH | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW)));
    struct stat seen {};
    if (!path || ::fstat(path.Get(), &seen) != 0)
        return refused(FailureFromError(errno, FailureKind::kSystemError, name));
    if (!S_ISREG(seen.st_mode))
        return refused(FailureOf(FailureKind::kNotRegularFile, name));
    // The entry reopens the very inode the descriptor holds, whatever the
    // name has come to hold since, and the fstat above describes it. Even a
    // regular file's open can wait: for another program's write lease (a
    // file server's oplock) to be broken, up to the lease-break time.
    // O_NONBLOCK makes it fail with EWOULDBLOCK instead; it is left set, as
    // it changes no read of a regular file.
    FileHandle opened(ReopenOwnDescriptor(path.Get(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!opened) {
        const int error = errno;
        struct stat proc {};
        if (error == ENOENT && ::fstatat(AT_FDCWD, std::string(kOwnDescriptors).c_str(), &proc, 0) != 0)
            return PathOpen::kNoProcFs;
        return refused(FailureFromError(error, FailureKind::kSystemError, name));
    }
    *info = seen;
    *file = std::move(opened);
    return PathOpen::kOpened;
}

}  // namespace ID3v2
