#include "tag/file/InodeFlags.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <optional>

namespace ID3v2 {

namespace {

// Flags that change what the file system does with the file, not who may
// change it: secure deletion, undelete, compression, synchronous writes,
// no dump, no access times, no tail merging, data journalling, no
// copy-on-write, no compression.
constexpr int kCarriedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                              FS_NOTAIL_FL | FS_JOURNAL_DATA_FL | FS_NOCOW_FL | FS_NOCOMP_FL;

// A file system (or FUSE) without the call says so in one of these ways.
bool KeepsNone(int error)
{
    return error == ENOTTY || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

enum class Kept { kYes, kNone, kError };

Kept GetFlags(int fd, int& flags)
{
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        return Kept::kYes;
    return KeepsNone(errno) ? Kept::kNone : Kept::kError;
}

Kept GetAttributes(int fd, struct fsxattr& attributes)
{
    if (::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0)
        return Kept::kYes;
    return KeepsNone(errno) ? Kept::kNone : Kept::kError;
}

bool CopyFlags(int from, int to)
{
    int old = 0;
    int now = 0;
    const Kept kept = GetFlags(from, old);
    if (kept != Kept::kYes)
        return kept == Kept::kNone;
    const Kept keptNew = GetFlags(to, now);
    if (keptNew != Kept::kYes)
        return keptNew == Kept::kNone && (old & kCarriedFlags) == 0;
    if (((old ^ now) & kCarriedFlags) == 0)
        return true;
    int wanted = (now & ~kCarriedFlags) | (old & kCarriedFlags);
    return ::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 && GetFlags(to, now) == Kept::kYes &&
           ((old ^ now) & kCarriedFlags) == 0;
}

bool CopyProjectId(int from, int to)
{
    struct fsxattr old {};
    struct fsxattr now {};
    const Kept kept = GetAttributes(from, old);
    if (kept != Kept::kYes)
        return kept == Kept::kNone;
    const Kept keptNew = GetAttributes(to, now);
    if (keptNew != Kept::kYes)
        return keptNew == Kept::kNone && old.fsx_projid == 0;
    if (now.fsx_projid == old.fsx_projid)
        return true;
    now.fsx_projid = old.fsx_projid;
    return ::ioctl(to, FS_IOC_FSSETXATTR, &now) == 0 && GetAttributes(to, now) == Kept::kYes &&
           now.fsx_projid == old.fsx_projid;
}

}  // namespace

bool RefusesReplacing(int fd, Failure* why)
{
    int flags = 0;
    const Kept kept = GetFlags(fd, flags);
    if (kept == Kept::kError)
        return !Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
    if (kept == Kept::kYes && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0)
        return !Fail(why, FailureOf(FailureKind::kAppendOnlyOrImmutable, {}));
    return false;
}

bool CopyInodeFlags(int from, int to, Failure* why)
{
    // errno is only told where the last call failed; a flag that was set
    // and not kept is no error of the system.
    const auto notKept = [why](FailureKind kind) {
        return Fail(why, errno != 0 ? FailureWithError(kind, errno, {}) : FailureOf(kind, {}));
    };
    errno = 0;
    if (!CopyFlags(from, to))
        return notKept(FailureKind::kInodeFlagsNotKept);
    errno = 0;
    return CopyProjectId(from, to) || notKept(FailureKind::kProjectIdNotKept);
}

}  // namespace ID3v2
