/*
 * Answers a read from the buffer when the whole request lies inside it. Otherwise the request goes
 * straight to the file or refills the buffer starting at its own offset, so reads that move
 * forward share one refill and a step back costs a new one.
 */
#include "tag/TagRegionReader.h"

#include "tag/file/FileHandle.h"

#include <algorithm>
#include <cstring>

namespace ID3v2 {

TagRegionReader::TagRegionReader(int fd, std::int64_t limit, std::string_view head) : fd_(fd), limit_(limit)
{
    // A limit of zero or less keeps nothing, and the first read then goes to the file.
    const auto kept = std::min<std::int64_t>({static_cast<std::int64_t>(head.size()), limit, kBufferSize});
    if (kept > 0) {
        bufferLength_ = static_cast<std::size_t>(kept);
        std::memcpy(buffer_.data(), head.data(), bufferLength_);
    }
}

std::optional<std::size_t> TagRegionReader::Read(std::int64_t offset, char* out, std::size_t size)
{
    const auto want = static_cast<std::int64_t>(size);
    const bool buffered = offset >= bufferOffset_ &&
                          offset + want <= bufferOffset_ + static_cast<std::int64_t>(bufferLength_);
    if (!buffered) {
        if (offset >= limit_)
            return 0;
        // A request across the limit bypasses the buffer: with limit 100, 20 bytes at 90 read 10.
        if (offset + want > limit_)
            return ReadAt(fd_, offset, out, static_cast<std::size_t>(limit_ - offset));
        if (want > static_cast<std::int64_t>(kBufferSize))
            return ReadAt(fd_, offset, out, size);
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(kBufferSize, limit_ - offset));
        const auto got = ReadAt(fd_, offset, buffer_.data(), chunk);
        if (!got)
            return std::nullopt;
        bufferOffset_ = offset;
        bufferLength_ = *got;
    }
    const auto start = static_cast<std::size_t>(offset - bufferOffset_);
    // Less than size only after a refill that the file's end cut short.
    const std::size_t available = std::min(size, bufferLength_ - start);
    std::memcpy(out, buffer_.data() + start, available);
    return available;
}

}  // namespace ID3v2
