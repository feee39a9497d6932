#include "tag/file/PinnedFile.h"

#include "tag/file/InodeFlags.h"
#include "tag/file/LinkProtection.h"
#include "tag/file/Locks.h"
#include "tag/file/MountType.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

namespace ID3v2 {

namespace {

// The file a path finally names, links and "." or ".." resolved.
std::optional<std::string> RealPath(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// Why the kernel would not open path.
Failure WhyNotOpened(const std::string& path, int error)
{
    if (error == EACCES && RefusedForALink(path))
        return FailureOf(FailureKind::kLinkRefused, path);
    return FailureFromError(error, FailureKind::kSystemError, path);
}

// What the kernel itself opens under path: realpath reads links as any
// text and knows nothing of the kernel's link protection, so its answer
// counts only where it names this same file.
std::optional<struct stat> KernelOpens(const std::string& path, Failure* why)
{
    const FileHandle file(::openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC));
    struct stat info {};
    if (!file || ::fstat(file.Get(), &info) != 0) {
        *why = WhyNotOpened(path, errno);
        return std::nullopt;
    }
    return info;
}

// Opens an absolute path that holds no link one folder at a time, none of
// them through a link: a folder replaced by a link after the path was
// resolved makes the open fail. The last folder is opened for reading, so
// that it can be synced.
FileHandle OpenFolderWithoutLinks(const std::string& path, Failure* why)
{
    // The error is taken before the folder opened last is let go.
    const auto opened = [&path, why](int fd) {
        if (fd < 0)
            *why = FailureFromError(errno, FailureKind::kSystemError, path);
        return FileHandle(fd);
    };
    FileHandle folder = opened(::openat(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::size_t from = 1;
    while (folder && from < path.size()) {
        std::size_t end = path.find('/', from);
        if (end == std::string::npos)
            end = path.size();
        const bool last = end == path.size();
        const std::string part = path.substr(from, end - from);
        folder = opened(::openat(folder.Get(), part.c_str(),
                                 (last ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        from = end + 1;
    }
    if (folder && path == "/")
        folder = opened(::openat(AT_FDCWD, "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder;
}

// An flock, which the tag reading honours, and a lock of the POSIX kind
// on the open file description, which conflicts with every POSIX lock
// (lockf, fcntl) and open-file-description lock of other programs. A read
// lock is all a read-only descriptor may take; it keeps others from taking
// a write lock, and the probe for a write lock finds their read locks.
bool LockAgainstOthers(int fd, Failure* why)
{
    const auto failed = [why] { return Fail(why, FailureFromError(errno, FailureKind::kSystemError, {})); };
    if (!TakeExclusiveFlock(fd))
        return failed();
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0)
        return errno == EAGAIN || errno == EACCES ? Fail(why, FailureOf(FailureKind::kLocked, {})) : failed();
    return NoOtherPosixLocks(fd) || Fail(why, FailureOf(FailureKind::kLocked, {}));
}

}  // namespace

bool PinnedFile::Open(const std::string& path)
{
    const auto fail = [this](Failure failure) { return Fail(&why_, std::move(failure)); };
    const auto opened = KernelOpens(path, &why_);
    if (!opened)
        return false;
    const auto target = RealPath(path);
    if (!target)
        return fail(FailureFromError(errno, FailureKind::kSystemError, path));
    const std::size_t slash = target->rfind('/');
    name_ = target->substr(slash + 1);
    folderPath_ = slash == 0 ? "/" : target->substr(0, slash);
    if (name_.empty() || !S_ISREG(opened->st_mode))
        return fail(FailureOf(FailureKind::kNotRegularFile, path));
    folder_ = OpenFolderWithoutLinks(folderPath_, &why_);
    if (!folder_) {
        // A folder on the way that has become a link.
        if (why_.error == ELOOP || why_.error == ENOTDIR)
            why_ = FailureOf(FailureKind::kChangedMeanwhile, folderPath_);
        return false;
    }

    // The name is never followed if it has become a link. What the kernel
    // opened was a regular file: anything else under the name now was put
    // there meanwhile.
    file_ = OpenRegularFileAt(Folder(), name_, false, &info_, &why_);
    if (!file_) {
        why_.path = path;
        if (why_.kind == FailureKind::kNotRegularFile || why_.kind == FailureKind::kNoSuchFile ||
            (why_.kind == FailureKind::kSystemError && why_.error == ELOOP))
            why_.kind = FailureKind::kChangedMeanwhile;
        return false;
    }
    if (!SameFile(info_, *opened))
        return fail(FailureOf(FailureKind::kChangedMeanwhile, path));
    // The size and times as the file system tells them, not as a view kept
    // them from an earlier look: the last look asks it so too. Whatever was
    // written before is in what the save reads.
    struct stat now {};
    if (!FreshStat(File(), "", &now))
        return fail(FailureFromError(errno, FailureKind::kSystemError, path));
    if (!SameFile(now, info_))
        return fail(FailureOf(FailureKind::kChangedMeanwhile, path));
    info_.st_size = now.st_size;
    info_.st_mtim = now.st_mtim;
    info_.st_ctim = now.st_ctim;
    // Refused while another program has the file open for writing.
    if (!watch_.Start(File()))
        return fail(FailureOf(FailureKind::kLocked, path));

    // Held until the end, so no cooperating program reads or writes the file
    // while it is copied. A lock taken on a file that another rewrite has
    // just replaced is a lock on nothing: the name must still name it.
    if (!LockAgainstOthers(File(), &why_)) {
        why_.path = path;
        return false;
    }
    if (!Unchanged())
        return fail(FailureOf(FailureKind::kChangedMeanwhile, path));

    // Neither can be renamed over: found now, before anything is made.
    if (RefusesReplacing(Folder(), &why_)) {
        why_.path = folderPath_;
        return false;
    }
    if (RefusesReplacing(File(), &why_)) {
        why_.path = path;
        return false;
    }
    const auto mount = MountTypeOf(Folder(), &why_);
    if (!mount) {
        why_.path = folderPath_;
        return false;
    }
    if (mount->DamagesReplacedFiles())
        return fail(FailureOf(FailureKind::kDamagingFatDriver, folderPath_));
    onFuse_ = mount->Fuse();
    stacked_ = mount->Stacked();
    return true;
}

bool PinnedFile::Unchanged() const
{
    struct stat now {};
    return FreshStat(Folder(), name_, &now) && SameFileUnchanged(now, info_) && watch_.Quiet();
}

void PinnedFile::LetGoBeforeRename()
{
    // A failed close of a descriptor that was only read loses nothing.
    if (!onFuse_)
        return;
    watch_.Stop();
    (void)file_.Close();
}

}  // namespace ID3v2
