#include "tag/file/TemporaryFile.h"

#include "tag/file/DescriptorPath.h"
#include "tag/file/Locks.h"
#include "tag/file/TemporaryName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace ID3v2 {

namespace {

constexpr int kNameAttempts = 16;

// O_TMPFILE is refused with EOPNOTSUPP by a file system without it, and
// with EISDIR or EINVAL by a kernel that does not know the flag.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

TemporaryFile::~TemporaryFile()
{
    if (!name_.empty()) {
        // Removed only while the name still holds our file: nothing that
        // another program put there is ever removed.
        struct stat now {};
        if (::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, named_))
            ::unlinkat(folder_, name_.c_str(), 0);
    }
    // The descriptor goes after the name, so the lock lasts as long as the
    // name; an unnamed file vanishes with it.
}

bool TemporaryFile::Failed(FailureKind otherwise)
{
    why_ = FailureFromError(errno, otherwise, {});
    return false;
}

bool TemporaryFile::Create()
{
    file_ = FileHandle(::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file_)
        return Lock();
    if (!NoUnnamedFiles(errno))
        return Failed();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = FreshTemporaryName();
        // O_EXCL with O_NOFOLLOW: whatever bears the name, a file or a link,
        // is left alone and another name is tried.
        file_ = FileHandle(::openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file_ && ::fstat(file_.Get(), &named_) == 0) {
            name_ = name;
            return Lock();
        }
        if (file_) {
            // Made by us a moment ago, but not known well enough to be
            // recognised later: removed at once.
            Failed();
            ::unlinkat(folder_, name.c_str(), 0);
            return false;
        }
        if (errno != EEXIST)
            return Failed();
    }
    return Failed();
}

bool TemporaryFile::Lock()
{
    return TakeExclusiveFlock(file_.Get()) || Failed();
}

bool TemporaryFile::GiveName()
{
    if (!name_.empty())
        return true;
    if (::fstat(file_.Get(), &named_) != 0)
        return Failed();
    // Linking a descriptor itself (AT_EMPTY_PATH) takes a privilege; its
    // entry in /proc does not. Without /proc, the privileged way is tried.
    const std::string self = DescriptorPath(file_.Get());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = FreshTemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(file_.Get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)) {
            name_ = name;
            return true;
        }
        if (errno != EEXIST)
            return Failed();
    }
    return Failed();
}

bool TemporaryFile::RenameOver(const std::string& name, const std::function<bool()>& lastCheck)
{
    // Another program may have put a file of its own under our name: that
    // one is not ours to put in the file's place.
    struct stat now {};
    if (::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, named_)) {
        why_ = FailureOf(FailureKind::kChangedMeanwhile, {});
        return false;
    }
    // The close of the written descriptor can still report a failed write
    // (NFS writes back on close); a duplicate holds the lock meanwhile.
    const FileHandle lock(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
    if (!lock)
        return Failed();
    if (!file_.Close())
        return Failed(FailureKind::kDriveError);
    if (lastCheck && !lastCheck()) {
        why_ = FailureOf(FailureKind::kChangedMeanwhile, {});
        return false;
    }
    if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0)
        return Failed();
    name_.clear();
    return true;
}

}  // namespace ID3v2
