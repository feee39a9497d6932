/*
 * Cuts the data of a chapter frame into its head and its sub-frames without copying: the results
 * are views into the caller's bytes, which must outlive them. ChapterHeadSize finds where the head
 * ends; SubFramesV24 walks the bytes behind it from header to header, and SubFrameSize settles how
 * each size is read by looking at where it would land. One sub-frame that does not fit fails the
 * whole walk.
 */
#include "tag/format/ChapterFrames.h"

#include "tag/format/Coding.h"
#include "tag/format/TagLayout.h"

#include <algorithm>

namespace ID3v2 {

namespace {

constexpr std::size_t kChapterTimesSize = 16;  // start and end time, start and end offset
constexpr std::size_t kTocCountsSize = 2;      // flags and entry count

bool IsPadding(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// Whether a sub-frame ending at the position is followed by what may follow
// one: the end, padding, or the header of another sub-frame, whose size
// fits in the bytes left (text taken for a header gives a size far beyond).
bool LandsOnSubFrame(std::string_view bytes, std::size_t at)
{
    if (at > bytes.size())
        return false;
    const std::string_view rest = bytes.substr(at);
    if (IsPadding(rest))
        return true;
    // The length test stands first, because the reads of rest[0] and of the size bytes below need
    // a whole header.
    if (rest.size() < kFrameHeaderSize || rest[0] < 'A' || rest[0] > 'Z' || !IsFrameId(rest.substr(0, 4)))
        return false;
    const std::size_t room = rest.size() - kFrameHeaderSize;
    const std::optional<std::uint32_t> groups = DecodeSevenBitGroups(rest.data() + 4);
    // Either reading will do here, as the size of this next header is itself still undecided.
    return (groups && *groups <= room) || DecodeBigEndian(rest.data() + 4, 4) <= room;
}

std::optional<std::size_t> SubFrameSize(std::string_view bytes, std::size_t dataStart)
{
    const char* stored = bytes.data() + dataStart - kFrameHeaderSize + 4;
    const std::uint32_t plain = DecodeBigEndian(stored, 4);
    const std::optional<std::uint32_t> groups = DecodeSevenBitGroups(stored);
    const auto lands = [&](std::uint32_t size) { return LandsOnSubFrame(bytes, dataStart + std::size_t{size}); };
    // The bytes 00 00 01 2C are 172 in groups and 300 plain: 300 is taken only where 172 does not
    // land and 300 does. When both land, or neither, the groups win.
    const std::uint32_t size = !groups || (!lands(*groups) && lands(plain)) ? plain : *groups;
    if (size > bytes.size() - dataStart)
        return std::nullopt;
    return size;
}

}  // namespace

bool IsChapterFrame(std::string_view id)
{
    return id == "CHAP" || id == "CTOC";
}

std::optional<std::size_t> ChapterHeadSize(std::string_view id, std::string_view data)
{
    const std::size_t idEnd = data.find('\0');
    if (idEnd == std::string_view::npos)
        return std::nullopt;
    std::size_t at = idEnd + 1;
    if (id == "CHAP")
        at += kChapterTimesSize;
    else {
        if (data.size() < at + kTocCountsSize)
            return std::nullopt;
        const auto entries = static_cast<unsigned char>(data[at + 1]);
        at += kTocCountsSize;
        for (unsigned i = 0; i < entries; ++i) {
            const std::size_t end = data.find('\0', at);
            if (end == std::string_view::npos)
                return std::nullopt;
            at = end + 1;
        }
    }
    // For a CHAP this is the one check that the 16 bytes are there. Equality passes: a head with
    // no sub-frames behind it.
    if (data.size() < at)
        return std::nullopt;
    return at;
}

std::optional<std::vector<SubFrame>> SubFramesV24(std::string_view bytes)
{
    std::vector<SubFrame> frames;
    std::size_t at = 0;
    // at never passes the end, since SubFrameSize bounds each size, so substr cannot throw. Empty
    // bytes give an empty list, not none.
    while (!IsPadding(bytes.substr(at))) {
        if (bytes.size() - at < kFrameHeaderSize)
            return std::nullopt;
        const std::size_t dataStart = at + kFrameHeaderSize;
        const std::optional<std::size_t> size = SubFrameSize(bytes, dataStart);
        if (!size)
            return std::nullopt;
        frames.push_back({bytes.substr(at, 4), static_cast<std::uint8_t>(bytes[at + 8]),
                          static_cast<std::uint8_t>(bytes[at + 9]), bytes.substr(dataStart, *size)});
        at = dataStart + *size;
    }
    return frames;
}

}  // namespace ID3v2
