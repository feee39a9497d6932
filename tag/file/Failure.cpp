/*
 * Builds the failure records that steps hand back through an optional pointer. Errno values with a
 * meaning of their own override the kind the step proposes.
 */
#include "tag/file/Failure.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace ID3v2 {

Failure FailureOf(FailureKind kind, const std::string& path)
{
    return Failure{kind, {}, path};
}

Failure FailureWithError(FailureKind kind, int error, const std::string& path)
{
    // Takes the error as an argument, so later calls that change errno cannot alter the record.
    return Failure{kind, std::strerror(error), path, error};
}

bool Fail(Failure* why, Failure failure)
{
    if (why != nullptr)
        *why = std::move(failure);
    return false;
}

Failure FailureFromError(int error, FailureKind otherwise, const std::string& path)
{
    // Stands only for errors not listed below: with kDriveError proposed, ENOSPC still gives
    // kNoRoom, while EINVAL gives kDriveError.
    FailureKind kind = otherwise;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        kind = FailureKind::kNoSuchFile;
        break;
    case EACCES:
    case EPERM:
        kind = FailureKind::kNoPermission;
        break;
    case ENOSPC:
    case EDQUOT:
        kind = FailureKind::kNoRoom;
        break;
    case EIO:
        kind = FailureKind::kDriveError;
        break;
    case EROFS:
        kind = FailureKind::kReadOnlyDrive;
        break;
    case EWOULDBLOCK:
        kind = FailureKind::kLocked;
        break;
    default:
        break;
    }
    return FailureWithError(kind, error, path);
}

}  // namespace ID3v2
