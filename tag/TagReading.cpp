#include "tag/TagReading.h"

#include "tag/FrameWalk.h"
#include "tag/Id3v1End.h"
#include "tag/TagRegionReader.h"
#include "tag/file/FileHandle.h"
#include "tag/file/LinkProtection.h"
#include "tag/format/Coding.h"
#include "tag/format/CommentFrame.h"
#include "tag/format/FrameFlags.h"
#include "tag/format/FrameText.h"
#include "tag/format/GenreNames.h"
#include "tag/format/Id3v1.h"
#include "tag/format/Text.h"
#include "tag/format/TextDecoding.h"
#include "tag/format/Unsynchronisation.h"

#include <sys/file.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace ID3v2 {

namespace {

// Opens the file for reading, as other programs may, unless another process
// holds it exclusively; *st describes the opened file, and *why, when given,
// why it could not be opened.
FileHandle OpenShared(const std::string& fileName, struct stat* st, Failure* why = nullptr)
{
    FileHandle file = OpenRegularFile(fileName, st, why);
    if (!file && why != nullptr && why->kind == FailureKind::kNoPermission && RefusedForALink(fileName))
        why->kind = FailureKind::kLinkRefused;
    if (file && ::flock(file.Get(), LOCK_SH | LOCK_NB) != 0) {
        if (why != nullptr)
            *why = FailureFromError(errno, FailureKind::kSystemError, fileName);
        return {};
    }
    return file;
}

// A frame's data as its field uses it, with the frame's own additions
// undone; no data for a frame that cannot be read (compressed,
// encrypted, an unknown encoding, no data) or that the file cuts short.
struct FrameData {
    std::optional<std::string> data;
    bool cutByFile = false;
};

FrameData ReadFrameData(FrameSource& source, int version, std::uint8_t flags, bool unsynchronised,
                        std::int64_t start, std::int64_t end)
{
    if (IsSealed(version, flags))
        return {};
    const std::int64_t payload = start + static_cast<std::int64_t>(PayloadOffset(version, flags));
    if (payload >= end)
        return {};
    // Unsynchronisation never touches the first byte: an encoding byte is
    // never FF.
    char encoding = 0;
    if (source.Read(payload, &encoding, 1) < 1)
        return {std::nullopt, source.FileEnded(0, 1)};
    if (!IsKnownEncoding(static_cast<std::uint8_t>(encoding)))
        return {};
    // The rest behind the encoding byte: the source may only go forward.
    std::string data(static_cast<std::size_t>(end - payload), '\0');
    data[0] = encoding;
    const std::size_t wanted = data.size() - 1;
    const std::size_t got = source.Read(payload + 1, data.data() + 1, wanted);
    if (got < wanted && source.FileEnded(got, wanted))
        return {std::nullopt, true};
    data.resize(1 + got);
    if (unsynchronised)
        data = Resynchronise(data);
    return {data};
}

// The number of a genre reference: "RX", "CR" or decimal digits.
std::optional<std::string> GenreOfReference(const std::string& reference)
{
    if (reference == "RX")
        return "Remix";
    if (reference == "CR")
        return "Cover";
    const std::size_t significant = reference.find_first_not_of('0');
    if (significant == std::string::npos)
        return std::string(*GenreName(0));
    if (reference.size() - significant > 3)
        return std::nullopt;
    const auto name = GenreName(std::stoull(reference.substr(significant)));
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

// The ID3v1 tag's fields, as the tag object takes them.
void ShowId3v1(const Id3v1Fields& fields, FileTag& tag)
{
    tag.texts[kTitle] = fields.title;
    tag.texts[kArtist] = fields.artist;
    tag.texts[kAlbum] = fields.album;
    tag.texts[kTrack] = fields.track > 0 ? std::to_string(fields.track) : std::string();
    tag.texts[kYear] = fields.year;
    tag.texts[kGenre] = fields.genre;
    tag.texts[kComment] = fields.comment;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsReference(const std::string& text)
{
    return text == "RX" || text == "CR" || IsNumber(text);
}

// "((" is the format's escape for a "(" that starts no reference.
std::string Unescaped(const std::string& name)
{
    return name.rfind("((", 0) == 0 ? name.substr(1) : name;
}

std::string Joined(const std::string& data, int version)
{
    return JoinValues(TextValues(data, version));
}

// A field's text as reading cleans it; the track as its number in decimal,
// or empty for none.
std::string CleanText(const Field& field, const FramesRead& frames, int version)
{
    const std::string& data = frames.FrameText[field.slot];
    switch (field.cleaning) {
    case Cleaning::Text:
        return Trim(Joined(data, version));
    case Cleaning::Track:
        // SetText keeps it only from 1 to 255, as a Save does a typed one.
        return std::to_string(ParseTrack(Joined(data, version)));
    case Cleaning::Year:
        if (!data.empty())
            return Trim(Joined(data, version));
        for (const std::string& standIn : frames.StandInText[field.slot])
            if (!standIn.empty())
                return YearOfDate(Trim(Joined(standIn, version)));
        return {};
    case Cleaning::Genre: {
        std::vector<std::string> values = TextValues(data, version);
        for (std::string& value : values)
            value = ParseGenre(value, version >= 4);
        return TrimRight(JoinValues(values));
    }
    case Cleaning::Comment:
        return Trim(JoinValues(CommentValues(data, version)));
    }
    return {};
}

}  // namespace

bool LoadHeader(const std::string& fileName, TagHeader& header)
{
    struct stat st {};
    const FileHandle file = OpenShared(fileName, &st);
    return file && ReadHeader(file.Get(), st.st_size, header);
}

bool WalkFrames(int fd, const TagHeader& header, FramesRead& frames, std::string_view head)
{
    const int version = header.Version;
    const bool tagUnsynchronised = (header.Flags & kUnsynchronisationFlag) != 0;
    const std::int64_t end = FramesEnd(header);
    return ForEachFrame(fd, header, [&](const FrameHeader& frame, FrameSource& source) {
        const std::optional<FrameRole> role = RoleOfFrame(frame.id, version);
        if (!role)
            return true;
        // A frame that claims more than the file holds is cut: none of it is
        // taken, even the part inside the file.
        if (frame.dataEnd > header.FileSize)
            return false;
        const bool unsynchronised =
            version == 4 && (tagUnsynchronised || IsUnsynchronisedFrame(version, frame.format));
        const FrameData read =
            ReadFrameData(source, version, frame.format, unsynchronised, frame.dataStart, std::min(frame.dataEnd, end));
        if (read.cutByFile)
            return false;
        // In a resynchronised tag the frame's end is no offset of the file:
        // whether the file holds it shows only by reading on to it. Where
        // the tag ends with the file, a frame past the tag's end is past the
        // file's too.
        if (!source.Reaches(frame.dataEnd) && (source.FileEnded(0, 1) || end >= header.FileSize))
            return false;
        if (read.data)
            StoreFrame(*role, *read.data, frames);
        return true;
    }, head);
}

void LoadFrames(const std::string& fileName, const TagHeader& header, FramesRead& frames)
{
    struct stat st {};
    const FileHandle file = OpenShared(fileName, &st);
    if (file)
        WalkFrames(file.Get(), header, frames);
}

std::optional<FrameRole> RoleOfFrame(std::string_view id, int version)
{
    for (const Field& field : kFields) {
        const VersionIds& ids = IdsIn(field, version);
        if (id == ids.id)
            return FrameRole{&field, std::nullopt};
        for (std::size_t rank = 0; rank < ids.standIns.size(); ++rank)
            if (!ids.standIns[rank].empty() && id == ids.standIns[rank])
                return FrameRole{&field, rank};
    }
    return std::nullopt;
}

void StoreFrame(const FrameRole& role, const std::string& data, FramesRead& frames)
{
    const Field& field = *role.field;
    if (role.standIn)
        frames.StandInText[field.slot][*role.standIn] = data;
    else if (field.cleaning != Cleaning::Comment || IsPlainComment(data))
        frames.FrameText[field.slot] = data;
}

void StoreFrame(std::string_view id, int version, const std::string& data, FramesRead& frames)
{
    if (const std::optional<FrameRole> role = RoleOfFrame(id, version))
        StoreFrame(*role, data, frames);
}

std::int32_t ParseTrack(const std::string& text)
{
    const std::string trimmed = Trim(text);
    return StrToInt32(trimmed.substr(0, trimmed.find('/'))).value_or(0);
}

std::string TrackTotalOf(const FramesRead& frames, int version)
{
    return ParseTrackTotal(Trim(Joined(frames.FrameText[kTrack], version)));
}

std::string ParseGenre(const std::string& text, bool numberIsReference)
{
    std::string genre = Trim(text);
    if (genre.rfind("((", 0) == 0)
        return genre.substr(1);
    if (numberIsReference && IsNumber(genre))
        return GenreOfReference(genre).value_or(genre);

    // The references at the start: "(17)", "(RX)", "(CR)", one after another.
    std::size_t at = 0;
    std::string first;
    while (at < genre.size() && genre[at] == '(') {
        const std::size_t close = genre.find(')', at + 1);
        if (close == std::string::npos || !IsReference(genre.substr(at + 1, close - at - 1)))
            break;
        if (at == 0)
            first = genre.substr(1, close - 1);
        at = close + 1;
    }
    if (at == 0)
        return genre;
    if (at < genre.size())
        return Unescaped(genre.substr(at));
    return GenreOfReference(first).value_or(genre);
}

bool ReadFileTag(const std::string& fileName, FileTag& tag, Failure& why)
{
    // One open, and its one stat, serve the header, the frames and the end;
    // the first read takes the first frames with the header, and the end
    // too in a file that short.
    struct stat st {};
    const FileHandle file = OpenShared(fileName, &st, &why);
    if (!file)
        return false;
    TagHeader header;
    std::array<char, TagRegionReader::kBufferSize> head;
    std::size_t length = 0;
    if (!ReadHeaderWithHead(file.Get(), st.st_size, head, &length, header, &why)) {
        why.path = fileName;
        return false;
    }
    tag = ReadOpenFileTag(file.Get(), header, std::string_view(head.data(), length));
    return true;
}

FileTag ReadOpenFileTag(int fd, const TagHeader& header, std::string_view head)
{
    FileTag tag;
    std::string id3v1;
    // A failed read of the end only leaves its tag unseen.
    tag.hasId3v1 = ReadId3v1(fd, header, id3v1, nullptr, head) && !id3v1.empty();
    if (!HasMarker(header)) {
        if (tag.hasId3v1)
            ShowId3v1(DecodeId3v1(id3v1), tag);
        return tag;
    }
    tag.exists = true;
    tag.version = header.Version;
    tag.size = TotalTagSize(header);
    if (tag.size == 0)
        return tag;

    FramesRead frames;
    WalkFrames(fd, header, frames, head);
    for (const Field& field : kFields)
        tag.texts[field.slot] = CleanText(field, frames, header.Version);
    tag.trackTotal = TrackTotalNumber(TrackTotalOf(frames, header.Version));
    return tag;
}

}  // namespace ID3v2
