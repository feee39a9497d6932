#include "tag/file/Ownership.h"

#include "tag/file/SetIdBits.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ID3v2 {

namespace {

// A file system that keeps no owners or permissions (FAT, through FUSE
// among others) has no call to change them at all.
bool KeepsNoOwners(int error)
{
    return error == ENOSYS || error == EOPNOTSUPP;
}

}  // namespace

bool MayReplace(int file, const struct stat& original)
{
    return ::geteuid() == original.st_uid || ::faccessat(file, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0;
}

bool GiveOwner(int to, const struct stat& original, bool& keepsOwners, Failure* why)
{
    keepsOwners = true;
    if (::fchown(to, original.st_uid, original.st_gid) != 0) {
        keepsOwners = false;
        if (KeepsNoOwners(errno))
            return true;
        // The kernel lets the owner give a file only a group of their own.
        const bool owner = ::geteuid() == original.st_uid;
        return Fail(why, FailureWithError(owner ? FailureKind::kGroupNotKept : FailureKind::kOwnerNotKept, errno, {}));
    }
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
    if (now.st_uid != original.st_uid)
        return Fail(why, FailureOf(FailureKind::kOwnerNotKept, {}));
    if (now.st_gid != original.st_gid)
        return Fail(why, FailureOf(FailureKind::kGroupNotKept, {}));
    return true;
}

bool GiveMode(int to, const struct stat& original, bool keepsOwners, Failure* why)
{
    if (!keepsOwners)
        return true;
    const mode_t wanted = ModeAfterWrite(original.st_mode);
    struct stat now {};
    if (::fchmod(to, wanted) != 0 || ::fstat(to, &now) != 0)
        return Fail(why, FailureWithError(FailureKind::kModeNotKept, errno, {}));
    if ((now.st_mode & 07777) != wanted)
        return Fail(why, FailureOf(FailureKind::kModeNotKept, {}));
    return true;
}

}  // namespace ID3v2
