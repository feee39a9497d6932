#include "tag/file/FileContent.h"

#include "tag/file/DataRuns.h"
#include "tag/file/FileHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace ID3v2 {

namespace {

// Small enough for both chunks to stay in the processor's cache.
constexpr std::int64_t kChunk = std::int64_t{1} << 17;

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

}  // namespace

namespace {

// Four digests side by side, one for every fourth word, so that the
// multiplications of one do not wait for the others': a tag of a large
// cover is read twice, at about the speed of the reading itself. Each step
// maps a lane's state one to one, and so does the joining of the lanes, so
// any one changed byte changes the result.
class Digest {
public:
    void Add(const char* bytes, std::size_t size)
    {
        std::size_t i = 0;
        for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, sizeof word);
            std::uint64_t& lane = lanes_[next_++ % kLanes];
            lane = (lane ^ word) * kFnvPrime;
        }
        for (; i < size; ++i)
            lanes_[0] = (lanes_[0] ^ static_cast<unsigned char>(bytes[i])) * kFnvPrime;
    }

    std::uint64_t Value() const
    {
        std::uint64_t value = kFnvOffset;
        for (const std::uint64_t lane : lanes_)
            value = (value ^ lane) * kFnvPrime;
        return value;
    }

private:
    static constexpr std::size_t kLanes = 4;
    std::uint64_t lanes_[kLanes] = {kFnvOffset, kFnvOffset + 1, kFnvOffset + 2, kFnvOffset + 3};
    std::size_t next_ = 0;
};

}  // namespace

std::optional<std::uint64_t> DigestOf(int fd, std::int64_t offset, std::int64_t length, Failure* why)
{
    std::vector<char> buffer(static_cast<std::size_t>(std::min(length, kChunk)));
    Digest digest;
    for (std::int64_t done = 0; done < length;) {
        const auto size = static_cast<std::size_t>(std::min(length - done, kChunk));
        const auto got = ReadAt(fd, offset + done, buffer.data(), size);
        if (!got || *got != size) {
            Fail(why, got ? FailureOf(FailureKind::kChangedMeanwhile, {})
                          : FailureFromError(errno, FailureKind::kDriveError, {}));
            return std::nullopt;
        }
        digest.Add(buffer.data(), size);
        done += static_cast<std::int64_t>(size);
    }
    return digest.Value();
}

namespace {

bool SameData(int a, std::int64_t aOffset, int b, std::int64_t bOffset, std::int64_t length, Failure* why)
{
    const auto size = static_cast<std::size_t>(std::min(length, kChunk));
    std::vector<char> left(size);
    std::vector<char> right(size);
    for (std::int64_t done = 0; done < length;) {
        const auto want = static_cast<std::size_t>(std::min(length - done, kChunk));
        const auto gotLeft = ReadAt(a, aOffset + done, left.data(), want);
        if (!gotLeft)
            return Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
        const auto gotRight = ReadAt(b, bOffset + done, right.data(), want);
        if (!gotRight)
            return Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
        if (*gotLeft != want || *gotRight != want || std::memcmp(left.data(), right.data(), want) != 0)
            return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
        done += static_cast<std::int64_t>(want);
    }
    return true;
}

// Whether the length bytes of fd from offset read as zeros: only its runs
// of data there are read.
bool Zeros(int fd, std::int64_t offset, std::int64_t length, Failure* why)
{
    const std::int64_t end = offset + length;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(length, kChunk)));
    for (std::int64_t at = offset; at < end;) {
        const auto run = NextDataRun(fd, at, end, why);
        if (!run)
            return false;
        for (std::int64_t from = run->start; from < run->end;) {
            const auto want = static_cast<std::size_t>(std::min(run->end - from, kChunk));
            const auto got = ReadAt(fd, from, buffer.data(), want);
            if (!got)
                return Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
            if (*got != want || std::any_of(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(want),
                                            [](char c) { return c != 0; }))
                return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
            from += static_cast<std::int64_t>(want);
        }
        at = run->end;
    }
    return true;
}

}  // namespace

bool SameBytes(int a, std::int64_t aOffset, int b, std::int64_t bOffset, std::int64_t length, Failure* why)
{
    // Walked along a's runs of data: its holes are not read, and must be
    // zeros in b too, where the copy left holes of its own (b's data there
    // is no more than the blocks it shares with a run).
    const std::int64_t end = aOffset + length;
    for (std::int64_t at = aOffset; at < end;) {
        const auto run = NextDataRun(a, at, end, why);
        if (!run)
            return false;
        if (!Zeros(b, bOffset + (at - aOffset), run->start - at, why) ||
            !SameData(a, run->start, b, bOffset + (run->start - aOffset), run->end - run->start, why))
            return false;
        at = run->end;
    }
    return true;
}

bool EndsWith(int fd, std::int64_t offset, std::string_view bytes, Failure* why)
{
    // One byte more than expected, to see that nothing follows.
    std::vector<char> seen(bytes.size() + 1);
    const auto got = ReadAt(fd, offset, seen.data(), seen.size());
    if (!got)
        return Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
    if (*got != bytes.size() || std::memcmp(seen.data(), bytes.data(), bytes.size()) != 0)
        return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
    return true;
}

}  // namespace ID3v2
