#include "tag/TagReading.h"

#include "tag/FileHandle.h"
#include "tag/ID3v2.h"
#include "tag/TagRegionReader.h"
#include "tag/Text.h"

#include <sys/file.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace ID3v2 {

namespace {

bool IsUpperCaseLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Opens the file for reading, as other programs may, unless another process
// holds it exclusively; *st describes the opened file.
FileHandle OpenShared(const std::string& fileName, struct stat* st)
{
    FileHandle file = OpenRegularFile(fileName, st);
    if (file && ::flock(file.Get(), LOCK_SH | LOCK_NB) != 0)
        return {};
    return file;
}

}  // namespace

void WalkFrames(int fd, TagInfo& info)
{
    const std::int64_t tagEnd = TotalTagSize(info);
    TagRegionReader reader(fd, std::min(tagEnd, info.FileSize));
    std::int64_t position = kHeaderSize;
    while (position < tagEnd && position < info.FileSize) {
        char header[kFrameHeaderSize];
        const auto headerRead = reader.Read(position, header, sizeof header);
        if (!headerRead || *headerRead < sizeof header)
            return;
        FrameHeader frame;
        std::memcpy(frame.Id.data(), header, 4);
        std::memcpy(&frame.Size, header + 4, 4);
        std::memcpy(frame.Flags.data(), header + 8, 2);
        if (!IsUpperCaseLetter(frame.Id[0]))
            return;

        const std::int64_t dataStart = position + static_cast<std::int64_t>(kFrameHeaderSize);
        const std::uint32_t size = SwapInt32(frame.Size);
        const std::size_t wanted = std::min<std::size_t>(size, kFrameBufferSize);
        std::string buffer(kFrameBufferSize, '\0');
        const auto dataRead = reader.Read(dataStart, buffer.data(), wanted);
        if (!dataRead || *dataRead < wanted)
            return;
        StoreFrame(std::string(frame.Id.data(), frame.Id.size()), buffer, info);
        position = dataStart + std::int64_t{size};
    }
}

void LoadFrames(const std::string& fileName, TagInfo& info)
{
    struct stat st {};
    const FileHandle file = OpenShared(fileName, &st);
    if (file)
        WalkFrames(file.Get(), info);
}

void StoreFrame(const std::string& id, const std::string& text, TagInfo& info)
{
    for (std::size_t slot = 0; slot < kSlotCount; ++slot)
        if (id == FrameIds[slot])
            info.FrameText[slot] = text;
}

std::int32_t ParseTrack(const std::string& text)
{
    const std::string trimmed = Trim(text);
    return StrToInt32(trimmed.substr(0, trimmed.find('/'))).value_or(0);
}

std::string ParseGenre(const std::string& text)
{
    std::string genre = Trim(text);
    const std::size_t close = genre.rfind(')');
    if (close != std::string::npos)
        genre.erase(0, close + 1);
    return genre;
}

}  // namespace ID3v2

bool TID3v2::ReadTag(const std::string& fileName)
{
    using namespace ID3v2;
    try {
        Clear();
        // One open, and its one stat, serve the header and the frames.
        struct stat st {};
        const FileHandle file = OpenShared(fileName, &st);
        TagInfo info;
        if (!file || !ReadHeader(file.Get(), st.st_size, info))
            return false;
        if (!HasMarker(info))
            return true;

        exists_ = true;
        version_ = info.Version;
        size_ = TotalTagSize(info);
        if (version_ != kWrittenVersion || size_ == 0)
            return true;

        WalkFrames(file.Get(), info);
        const auto& text = info.FrameText;
        title_ = Trim(text[kTitle]);
        artist_ = Trim(text[kArtist]);
        album_ = Trim(text[kAlbum]);
        // A number that does not fit the field means no track number.
        const std::int32_t track = ParseTrack(text[kTrack]);
        track_ = track >= 0 && track <= std::numeric_limits<std::uint8_t>::max()
                     ? static_cast<std::uint8_t>(track)
                     : 0;
        year_ = Trim(text[kYear]);
        genre_ = ParseGenre(text[kGenre]);
        // Past the encoding byte and the language code.
        comment_ = text[kComment].size() < 5 ? std::string() : Trim(text[kComment].substr(4));
        return true;
    } catch (...) {
        Clear();
        return false;
    }
}
