#include "tag/file/FileStart.h"

#include "tag/file/FileContent.h"
#include "tag/file/FileHandle.h"

#include <algorithm>
#include <cerrno>

namespace ID3v2 {

std::optional<FileStart> StartOf(int fd, std::int64_t length, Failure* why)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
        return std::nullopt;
    }
    const std::int64_t read = std::min<std::int64_t>(length, info.st_size);
    const auto digest = DigestOf(fd, 0, read, why);
    if (!digest)
        return std::nullopt;
    return FileStart{read, *digest};
}

bool StillStartsSo(int folder, const std::string& name, const struct stat& file, const FileStart& start,
                   Failure* why)
{
    // A fresh open: a FUSE file system drops the pages it kept for the file
    // on an open, so what is read is what the file holds now.
    struct stat now {};
    Failure opening;
    const FileHandle again = OpenRegularFileAt(folder, name, false, &now, &opening);
    if (!again) {
        // Nothing under the name now, or something else, was put there
        // meanwhile; any other failure is the call's.
        const bool moved = opening.kind == FailureKind::kNoSuchFile || opening.kind == FailureKind::kNotRegularFile ||
                           opening.error == ELOOP;
        return Fail(why, moved ? FailureOf(FailureKind::kChangedMeanwhile, {}) : opening);
    }
    if (!SameFile(now, file))
        return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
    const auto seen = StartOf(again.Get(), start.length, why);
    if (!seen)
        return false;
    if (seen->length != start.length || seen->digest != start.digest)
        return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
    if (!start.end.empty() && !EndsWith(again.Get(), start.endOffset, start.end, why))
        return false;
    // After the read, so that what is left unseen is as short as can be:
    // a write anywhere that moved the size or the times.
    if (!FreshStat(again.Get(), "", &now))
        return Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
    if (!SameFileUnchanged(now, file))
        return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
    return true;
}

}  // namespace ID3v2
