#include "tag/FrameWalk.h"

#include "tag/format/Coding.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace ID3v2 {

FrameSource::FrameSource(int fd, std::int64_t end, bool resynchronise, std::string_view head)
    : plain_(fd, end, resynchronise ? std::string_view() : head),
      resynchronising_(fd, kHeaderSize, end),
      resynchronise_(resynchronise)
{
}

std::size_t FrameSource::Read(std::int64_t offset, char* out, std::size_t size)
{
    // A resynchronised read also gives none for an offset already passed,
    // which is no failure of the file system.
    errno = 0;
    const auto got = resynchronise_ ? resynchronising_.Read(offset - static_cast<std::int64_t>(kHeaderSize), out, size)
                                    : plain_.Read(offset, out, size);
    if (!got && error_ == 0)
        error_ = errno;
    return got.value_or(0);
}

bool FrameSource::FileEnded(std::size_t got, std::size_t wanted) const
{
    return resynchronise_ ? resynchronising_.FileEnded() : got < wanted;
}

bool FrameSource::Reaches(std::int64_t position)
{
    if (!resynchronise_)
        return true;
    errno = 0;
    const bool reaches = resynchronising_.Reaches(position - static_cast<std::int64_t>(kHeaderSize));
    if (!reaches && error_ == 0)
        error_ = errno;
    return reaches;
}

namespace {

bool IsUpperCaseLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}


// Whether a frame that ends at the position is followed by what may follow a
// frame: the end of the frames, padding, or the header of another frame.
bool LandsOnFrame(FrameSource& source, std::int64_t at, std::int64_t end)
{
    if (at >= end)
        return at == end;
    char next[kFrameHeaderSize];
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(sizeof next, end - at));
    if (source.Read(at, next, wanted) < wanted)
        return false;
    if (std::all_of(next, next + wanted, [](char c) { return c == '\0'; }))
        return true;
    if (wanted < sizeof next || !IsUpperCaseLetter(next[0]) || !IsFrameId(std::string_view(next, 4)))
        return false;
    // Text taken for a frame header gives a size far beyond the tag.
    const std::int64_t room = end - at - static_cast<std::int64_t>(kFrameHeaderSize);
    const std::optional<std::uint32_t> groups = DecodeSevenBitGroups(next + 4);
    return (groups && std::int64_t{*groups} <= room) || std::int64_t{DecodeBigEndian(next + 4, 4)} <= room;
}

// A version-4 frame size is stored in 7-bit groups, but some writers store
// it as a plain number: that is taken where the 7-bit reading lands on no
// frame and the plain one does.
std::uint32_t FrameSizeV24(FrameSource& source, const char* stored, std::int64_t dataStart, std::int64_t end)
{
    const std::uint32_t plain = DecodeBigEndian(stored, 4);
    const std::optional<std::uint32_t> groups = DecodeSevenBitGroups(stored);
    if (!groups)
        return plain;
    if (*groups == plain || LandsOnFrame(source, dataStart + *groups, end))
        return *groups;
    return LandsOnFrame(source, dataStart + plain, end) ? plain : *groups;
}

}  // namespace

bool ForEachFrame(int fd, const TagHeader& tag, const std::function<bool(const FrameHeader&, FrameSource&)>& visit,
                  std::string_view head)
{
    const int version = tag.Version;
    if (version < 2 || version > 4 || TotalTagSize(tag) == 0)
        return true;
    // In version 2 this flag means a compression that was never defined.
    if (version == 2 && (tag.Flags & kExtendedHeaderFlag))
        return true;
    const std::int64_t end = FramesEnd(tag);
    // Version 4 unsynchronises each frame's data on its own.
    const bool resynchronise = (tag.Flags & kUnsynchronisationFlag) != 0 && version < 4;
    FrameSource source(fd, end, resynchronise, head);
    const auto ended = [&source] {
        errno = source.Error();
        return source.Error() == 0;
    };

    std::int64_t position = kHeaderSize;
    if (version >= 3 && (tag.Flags & kExtendedHeaderFlag)) {
        // Its size counts what follows the size field in version 3, and the
        // whole extended header, in 7-bit groups, in version 4.
        char size[4];
        if (source.Read(position, size, sizeof size) < sizeof size)
            return ended();
        position += version == 3 ? static_cast<std::int64_t>(sizeof size + DecodeBigEndian(size, 4))
                                 : static_cast<std::int64_t>(
                                       DecodeSevenBitGroups(size).value_or(DecodeBigEndian(size, 4)));
    }

    const std::size_t headerSize = version == 2 ? kFrameHeaderSizeV22 : kFrameHeaderSize;
    const std::size_t idSize = version == 2 ? 3 : 4;
    while (position < end) {
        char header[kFrameHeaderSize];
        if (source.Read(position, header, headerSize) < headerSize || !IsUpperCaseLetter(header[0]))
            return ended();
        FrameHeader frame;
        frame.id = std::string_view(header, idSize);
        frame.dataStart = position + static_cast<std::int64_t>(headerSize);
        const std::uint32_t size = version == 2   ? DecodeBigEndian(header + 3, 3)
                                   : version == 3 ? DecodeBigEndian(header + 4, 4)
                                                  : FrameSizeV24(source, header + 4, frame.dataStart, end);
        frame.dataEnd = frame.dataStart + std::int64_t{size};
        if (version > 2) {
            frame.status = static_cast<std::uint8_t>(header[8]);
            frame.format = static_cast<std::uint8_t>(header[9]);
        }
        if (!visit(frame, source))
            return ended();
        position = frame.dataEnd;
    }
    return ended();
}

}  // namespace ID3v2
