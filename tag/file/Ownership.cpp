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

bool GiveOwner(int to, const struct stat& original, bool& keepsOwners)
{
    keepsOwners = true;
    if (::fchown(to, original.st_uid, original.st_gid) != 0) {
        keepsOwners = false;
        return KeepsNoOwners(errno);
    }
    struct stat now {};
    return ::fstat(to, &now) == 0 && now.st_uid == original.st_uid && now.st_gid == original.st_gid;
}

bool GiveMode(int to, const struct stat& original, bool keepsOwners)
{
    if (!keepsOwners)
        return true;
    const mode_t wanted = ModeAfterWrite(original.st_mode) | S_IWUSR;
    struct stat now {};
    return ::fchmod(to, wanted) == 0 && ::fstat(to, &now) == 0 && (now.st_mode & 07777) == wanted;
}

}  // namespace ID3v2
