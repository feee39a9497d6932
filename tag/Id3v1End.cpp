/*
 * Looks for an ID3v1 tag in the file's last 128 bytes; the length of what was found then tells
 * AudioEnd how much to take off.
 */
#include "tag/Id3v1End.h"

#include "tag/file/FileHandle.h"
#include "tag/format/Id3v1.h"

#include <cerrno>

namespace ID3v2 {

bool ReadId3v1(int fd, const TagHeader& header, std::string& found, Failure* why, std::string_view head)
{
    found.clear();
    const std::int64_t tagEnd = HasMarker(header) ? TotalTagSize(header) : 0;
    if (HasMarker(header) && tagEnd == 0)
        return true;
    const auto size = static_cast<std::int64_t>(kId3v1Size);
    // In a file of 1000 bytes a tag of 900 leaves 100, too few, so bytes inside the ID3v2 tag are
    // not taken for an ID3v1 tag.
    if (header.FileSize - tagEnd < size)
        return true;
    if (static_cast<std::int64_t>(head.size()) >= header.FileSize) {
        const std::string_view end = head.substr(static_cast<std::size_t>(header.FileSize - size), kId3v1Size);
        if (IsId3v1(end))
            found = std::string(end);
        return true;
    }
    std::string bytes(kId3v1Size, '\0');
    const auto got = ReadAt(fd, header.FileSize - size, bytes.data(), bytes.size());
    if (!got)
        return Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
    // A file cut short since its size was taken ends with no tag of its own.
    if (*got == bytes.size() && IsId3v1(bytes))
        found = std::move(bytes);
    return true;
}

std::int64_t AudioEnd(const TagHeader& header, const std::string& id3v1)
{
    // An empty string takes off nothing; a found tag turns 1000 into 872.
    return header.FileSize - static_cast<std::int64_t>(id3v1.size());
}

}  // namespace ID3v2
