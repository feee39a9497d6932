#include "tag/OldTag.h"

#include "tag/FrameWalk.h"
#include "tag/TagReading.h"
#include "tag/TagWriting.h"
#include "tag/format/CommentFrame.h"
#include "tag/format/FrameText.h"
#include "tag/format/Text.h"
#include "tag/format/TextReencoding.h"
#include "tag/format/Unsynchronisation.h"
#include "tag/format/V22Frames.h"

#include <algorithm>
#include <optional>

namespace ID3v2 {

namespace {

// The first flag byte.
constexpr std::uint8_t kTagAlterPreservationV23 = 0x80;  // discard the frame when the tag changes
constexpr std::uint8_t kFileAlterPreservationV23 = 0x40;
constexpr std::uint8_t kReadOnlyV23 = 0x20;
constexpr std::uint8_t kTagAlterPreservationV24 = 0x40;
constexpr std::uint8_t kFileAlterPreservationV24 = 0x20;
constexpr std::uint8_t kReadOnlyV24 = 0x10;

// The frames of the six text fields; the comment goes by its description.
bool IsReplacedField(std::string_view id)
{
    for (const Field& field : kFields)
        if (field.cleaning != Cleaning::Comment && (id == field.v22.id || id == field.v23.id || id == field.v24.id))
            return true;
    return false;
}

bool IsDateOfYear(std::string_view id)
{
    return id == "TDRC" || id == "TDRL";
}

bool IsComment(std::string_view id)
{
    return id == "COMM" || id == "COM";
}

// A date frame stays where reading would take from it the very year that
// is written, so that its month and day are not lost and the year read
// back, by this program or another, is the one saved.
bool KeepsDate(const std::string& data, int version, const std::string& yearWritten)
{
    return !yearWritten.empty() && YearOfDate(Trim(JoinValues(TextValues(data, version)))) == yearWritten;
}

// Whether a frame of the field ids, comment or date is replaced by what
// the save writes; data is the frame's data with its additions undone.
bool IsReplaced(std::string_view id, const std::string& data, int version, const std::string& yearWritten)
{
    if (IsReplacedField(id))
        return true;
    if (IsComment(id))
        return IsPlainComment(data);
    if (IsDateOfYear(id))
        return !KeepsDate(data, version, yearWritten);
    return false;
}

std::optional<std::string> FromVersion2(std::string_view id, const std::string& data, const std::string& yearWritten)
{
    if (IsReplaced(id, data, 2, yearWritten))
        return std::nullopt;
    const std::optional<std::string_view> v23 = V23IdOf(id);
    const std::optional<std::string> converted = v23 ? V23DataOf(id, data) : std::nullopt;
    if (!converted)
        return std::nullopt;
    return EncodeFrame(*v23, *converted);
}

std::optional<std::string> FromVersion3(const FrameHeader& frame, const std::string& data, const std::string& yearWritten)
{
    if (frame.status & kTagAlterPreservationV23)
        return std::nullopt;
    if (IsReplacedField(frame.id))
        return std::nullopt;
    // The description of a compressed or encrypted comment, and the year of
    // such a date, cannot be read: they go, as if they were replaced.
    const bool unreadable = (frame.format & (kCompressedV23 | kEncryptedV23)) != 0;
    const std::size_t group = (frame.format & kGroupedV23) ? 1 : 0;
    if (unreadable ? IsComment(frame.id) || IsDateOfYear(frame.id)
                   : IsReplaced(frame.id, data.substr(std::min(group, data.size())), 3, yearWritten))
        return std::nullopt;
    return EncodeFrame(frame.id, data, frame.status, frame.format);
}

std::optional<std::string> FromVersion4(const FrameHeader& frame, std::string data, bool tagUnsynchronised,
                                        const std::string& yearWritten)
{
    if ((frame.status & kTagAlterPreservationV24) || (frame.format & (kCompressedV24 | kEncryptedV24)))
        return std::nullopt;
    // They point into the layout of the old tag.
    if (frame.id == "SEEK" || frame.id == "ASPI")
        return std::nullopt;
    if (tagUnsynchronised || (frame.format & kUnsynchronisedV24))
        data = Resynchronise(data);
    std::string group;
    if (frame.format & kGroupedV24) {
        if (data.empty())
            return std::nullopt;
        group = data.substr(0, 1);
        data.erase(0, 1);
    }
    if (frame.format & kDataLengthV24) {
        if (data.size() < kDataLengthSize)
            return std::nullopt;
        data.erase(0, kDataLengthSize);
    }
    if (IsReplaced(frame.id, data, 4, yearWritten))
        return std::nullopt;
    const std::optional<std::string> converted = Version3Data(frame.id, data);
    if (!converted)
        return std::nullopt;
    const auto status = static_cast<std::uint8_t>(((frame.status & kFileAlterPreservationV24) ? kFileAlterPreservationV23 : 0) |
                                                  ((frame.status & kReadOnlyV24) ? kReadOnlyV23 : 0));
    const std::uint8_t format = group.empty() ? 0 : kGroupedV23;
    return EncodeFrame(frame.id, group + *converted, status, format);
}

}  // namespace

OldTag ReadOldTag(int fd, const TagHeader& header, const std::string& yearWritten)
{
    OldTag old;
    const std::string year = Trim(yearWritten);
    const std::int64_t end = FramesEnd(header);
    const bool tagUnsynchronised = (header.Flags & kUnsynchronisationFlag) != 0;
    ForEachFrame(fd, header, [&](const FrameHeader& frame, FrameSource& source) {
        if (frame.dataEnd > end || frame.dataEnd > header.FileSize)
            return false;
        // Other bytes than capital letters and digits after the first letter
        // are no frame of any program, and some readers stop at them.
        if (!IsFrameId(frame.id))
            return true;
        std::string data(static_cast<std::size_t>(frame.dataEnd - frame.dataStart), '\0');
        if (source.Read(frame.dataStart, data.data(), data.size()) < data.size())
            return false;
        const std::optional<std::string> kept =
            header.Version == 2   ? FromVersion2(frame.id, data, year)
            : header.Version == 3 ? FromVersion3(frame, data, year)
                                  : FromVersion4(frame, std::move(data), tagUnsynchronised, year);
        if (kept)
            old.keptFrames += *kept;
        return true;
    });

    FramesRead fields;
    WalkFrames(fd, header, fields);
    old.trackTotal = TrackTotalOf(fields, header.Version);
    return old;
}

}  // namespace ID3v2
