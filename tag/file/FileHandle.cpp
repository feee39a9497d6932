/*
 * Owns descriptors, compares and refreshes stat records, and opens, reads and writes files.
 * Opening goes through OpenRegularThroughPath first; only when that reports no /proc does a stat,
 * open and fstat sequence take over, with SameFile tying the two stats together. The reading and
 * writing loops carry on after partial transfers and signals, and borrow their descriptor without
 * closing it.
 */
#include "tag/file/FileHandle.h"

#include "tag/file/PathDescriptor.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ID3v2 {

FileHandle::~FileHandle()
{
    Close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Without this test a self-move would close the descriptor and leave the handle empty.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileHandle::Close()
{
    // An empty, moved-from or already closed handle counts as success, so the destructor may
    // follow an explicit Close.
    if (fd_ < 0)
        return true;
    // Linux releases the descriptor even when close fails; never retry.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool SameFileUnchanged(const struct stat& a, const struct stat& b)
{
    // The change time also catches a write of the same size whose modification time was set back
    // afterwards.
    return SameFile(a, b) && a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim) &&
           SameTime(a.st_ctim, b.st_ctim);
}

bool FreshStat(int folder, const std::string& name, struct stat* info)
{
    struct statx now {};
    // statx refuses an empty name with ENOENT unless AT_EMPTY_PATH is given.
    const int how = AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(folder, name.c_str(), how, STATX_BASIC_STATS, &now) != 0)
        return false;
    *info = {};
    // statx gives the device in two halves; joined, they compare equal to the st_dev that fstat
    // fills in, as SameFile needs.
    info->st_dev = makedev(now.stx_dev_major, now.stx_dev_minor);
    info->st_ino = now.stx_ino;
    info->st_size = static_cast<off_t>(now.stx_size);
    info->st_mtim = {now.stx_mtime.tv_sec, now.stx_mtime.tv_nsec};
    info->st_ctim = {now.stx_ctime.tv_sec, now.stx_ctime.tv_nsec};
    return true;
}

FileHandle OpenRegularFileAt(int folder, const std::string& name, bool followLinks, struct stat* info, Failure* why)
{
    const auto fail = [&](Failure failure) {
        if (why != nullptr)
            *why = std::move(failure);
        return FileHandle();
    };
    FileHandle opened;
    const PathOpen how = OpenRegularThroughPath(folder, name, followLinks, &opened, info, why);
    // Every other outcome, failure included, is final and goes back as it stands.
    if (how != PathOpen::kNoProcFs)
        return opened;
    // Without /proc: look before opening, since opening a device or a pipe
    // can have effects of its own. The name can still be pointed at one in
    // between.
    struct stat before {};
    if (::fstatat(folder, name.c_str(), &before, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return fail(FailureFromError(errno, FailureKind::kSystemError, name));
    if (!S_ISREG(before.st_mode))
        return fail(FailureOf(FailureKind::kNotRegularFile, name));
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the name since the
    // look, and O_NOCTTY keeps a terminal from becoming the controlling one.
    FileHandle file(::openat(folder, name.c_str(),
                             O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW)));
    if (!file || ::fstat(file.Get(), info) != 0)
        return fail(FailureFromError(errno, FailureKind::kSystemError, name));
    // The name may have been pointed elsewhere between the two calls.
    if (!S_ISREG(info->st_mode) || !SameFile(*info, before))
        return fail(FailureOf(FailureKind::kChangedMeanwhile, name));
    return file;
}

FileHandle OpenRegularFile(const std::string& path, struct stat* info, Failure* why)
{
    return OpenRegularFileAt(AT_FDCWD, path, true, info, why);
}

std::optional<std::size_t> ReadAt(int fd, std::int64_t offset, char* out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        // With size 10 and a first read of 4, the next asks for 6 bytes at offset + 4. pread
        // leaves the descriptor's own position alone.
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Taking zero for progress could loop forever. Whatever was written before a failure stays
        // in the file.
        if (put == 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace ID3v2
