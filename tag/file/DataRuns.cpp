#include "tag/file/DataRuns.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace ID3v2 {

std::optional<DataRun> NextDataRun(int fd, std::int64_t at, std::int64_t end, Failure* why)
{
    const auto failed = [why](Failure failure) {
        Fail(why, std::move(failure));
        return std::nullopt;
    };
    const off_t data = ::lseek(fd, static_cast<off_t>(at), SEEK_DATA);
    // ENXIO: nothing but a hole from here on. EINVAL, EOPNOTSUPP: no map of
    // holes, so everything is data.
    if (data < 0 && errno != ENXIO && errno != EINVAL && errno != EOPNOTSUPP)
        return failed(FailureFromError(errno, FailureKind::kDriveError, {}));
    if (data < 0 && errno == ENXIO) {
        // Also what a file cut short gives: that is no hole.
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return failed(FailureFromError(errno, FailureKind::kDriveError, {}));
        if (info.st_size < end)
            return failed(FailureOf(FailureKind::kChangedMeanwhile, {}));
        return DataRun{end, end};
    }
    if (data < 0)
        return DataRun{at, end};
    const std::int64_t start = std::min<std::int64_t>(data, end);
    if (start == end)
        return DataRun{end, end};
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    // Where the data was found its end is known too: a failure here is one.
    if (hole < 0 && errno != EINVAL && errno != EOPNOTSUPP)
        return failed(FailureFromError(errno, FailureKind::kDriveError, {}));
    return DataRun{start, hole <= data ? end : std::min<std::int64_t>(hole, end)};
}

std::optional<std::int64_t> DataBytes(int fd, std::int64_t offset, std::int64_t length, Failure* why)
{
    const std::int64_t end = offset + length;
    std::int64_t bytes = 0;
    for (std::int64_t at = offset; at < end;) {
        const auto run = NextDataRun(fd, at, end, why);
        if (!run)
            return std::nullopt;
        bytes += run->end - run->start;
        at = run->end;
    }
    return bytes;
}

}  // namespace ID3v2
