#include "tag/ResynchronisingReader.h"

#include <algorithm>
#include <array>

namespace ID3v2 {

ResynchronisingReader::ResynchronisingReader(int fd, std::int64_t start, std::int64_t end)
    : raw_(fd, end), end_(end), rawPosition_(start), position_(0)
{
}

std::optional<std::size_t> ResynchronisingReader::Read(std::int64_t offset, char* out, std::size_t size)
{
    if (offset < position_)
        return std::nullopt;
    const std::int64_t wantedEnd = offset + static_cast<std::int64_t>(size);
    std::array<char, TagRegionReader::kBufferSize> chunk;
    while (position_ < wantedEnd && rawPosition_ < end_) {
        const auto length = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), end_ - rawPosition_));
        const auto got = raw_.Read(rawPosition_, chunk.data(), length);
        if (!got)
            return std::nullopt;
        if (*got == 0) {
            fileEnded_ = true;
            break;
        }
        std::size_t used = 0;
        while (used < *got && position_ < wantedEnd) {
            const char c = chunk[used++];
            if (!rule_.Keeps(c))
                continue;
            // Bytes before the offset still go through the rule and are counted, but not handed
            // out.
            if (position_ >= offset)
                out[position_ - offset] = c;
            ++position_;
        }
        // Only the bytes used count; the rest of the chunk is read again by the next call.
        rawPosition_ += static_cast<std::int64_t>(used);
    }
    // If the stretch ends at position 12, a read of 4 at 10 gives 2, and one at 15 gives 0.
    return static_cast<std::size_t>(std::max<std::int64_t>(0, std::min(position_, wantedEnd) - offset));
}

bool ResynchronisingReader::Reaches(std::int64_t offset)
{
    if (offset <= position_)
        return true;
    char last = 0;
    return Read(offset - 1, &last, 1).value_or(0) == 1;
}

}  // namespace ID3v2
