#include "tag/OldTag.h"

#include "tag/FrameWalk.h"
#include "tag/TagReading.h"
#include "tag/TagWriting.h"
#include "tag/format/CommentFrame.h"
#include "tag/format/FrameText.h"
#include "tag/format/Text.h"
#include "tag/format/TextDecoding.h"
#include "tag/format/TextReencoding.h"
#include "tag/format/Unsynchronisation.h"
#include "tag/format/V22Frames.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace ID3v2 {

namespace {

// How much of a frame's data is read to decide whether it stays: a
// comment's description and a date's year lie at its start. The rest of a
// version-2 or 3 frame is copied as it stands.
constexpr std::size_t kLookAhead = std::size_t{64} << 10;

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

// The version-3 header and first bytes of a version-2 frame whose data
// begins with start and runs for size bytes; the rest of its data follows
// unchanged.
std::optional<std::string> FromVersion2(std::string_view id, const std::string& start, std::int64_t size,
                                        const std::string& yearWritten)
{
    if (IsReplaced(id, start, 2, yearWritten))
        return std::nullopt;
    const std::optional<std::string_view> v23 = V23IdOf(id);
    const std::optional<std::string> converted = v23 ? V23DataOf(id, start) : std::nullopt;
    if (!converted)
        return std::nullopt;
    const std::uint64_t rest = static_cast<std::uint64_t>(size) - start.size();
    return EncodeFrameHeader(*v23, converted->size() + rest) + *converted;
}

// Whether a version-3 frame whose data begins with start stays.
bool KeepsVersion3(const FrameHeader& frame, const std::string& start, const std::string& yearWritten)
{
    if (frame.status & kTagAlterPreservationV23)
        return false;
    if (IsReplacedField(frame.id))
        return false;
    // The description of a compressed or encrypted comment, and the year of
    // such a date, cannot be read: they go, as if they were replaced.
    const bool unreadable = (frame.format & (kCompressedV23 | kEncryptedV23)) != 0;
    const std::size_t group = (frame.format & kGroupedV23) ? 1 : 0;
    return !(unreadable ? IsComment(frame.id) || IsDateOfYear(frame.id)
                        : IsReplaced(frame.id, start.substr(std::min(group, start.size())), 3, yearWritten));
}

// Whether a version-4 frame, of which data is the start, goes into version
// 3 with its data as it stands, so that only its header need be built: no
// unsynchronisation or data length to undo, and no text in an encoding that
// version 3 lacks (the first byte of the data behind the group byte).
bool KeepsDataAsItStands(const FrameHeader& frame, const std::string& data, bool tagUnsynchronised)
{
    const std::size_t payload = (frame.format & kGroupedV24) ? 1 : 0;
    if (tagUnsynchronised || (frame.format & (kUnsynchronisedV24 | kDataLengthV24)) || data.size() <= payload)
        return false;
    const auto encoding = static_cast<std::uint8_t>(data[payload]);
    return encoding != kUtf16BigEndian && encoding != kUtf8;
}

// The version-3 frame of a version-4 frame whose data begins with data;
// rest more bytes of it, when KeepsDataAsItStands, follow unchanged.
std::optional<std::string> FromVersion4(const FrameHeader& frame, std::string data, bool tagUnsynchronised,
                                        const std::string& yearWritten, std::int64_t rest = 0)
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
    const std::uint64_t size = group.size() + converted->size() + static_cast<std::uint64_t>(rest);
    return EncodeFrameHeader(frame.id, size, status, format) + group + *converted;
}

}  // namespace

std::optional<OldTag> ReadOldTag(int fd, const TagHeader& header, const std::string& yearWritten, Failure* why)
{
    OldTag old;
    const std::string year = Trim(yearWritten);
    const std::int64_t end = FramesEnd(header);
    const bool tagUnsynchronised = (header.Flags & kUnsynchronisationFlag) != 0;
    // Version 4 unsynchronises each frame on its own.
    if (tagUnsynchronised && header.Version < 4)
        old.keptFrames.StretchesResynchronisedUpTo(end);
    const bool walked = ForEachFrame(fd, header, [&](const FrameHeader& frame, FrameSource& source) {
        if (frame.dataEnd > end || frame.dataEnd > header.FileSize)
            return false;
        // Other bytes than capital letters and digits after the first letter
        // are no frame of any program, and some readers stop at them.
        if (!IsFrameId(frame.id))
            return true;
        const std::int64_t size = frame.dataEnd - frame.dataStart;
        std::string data(static_cast<std::size_t>(std::min<std::int64_t>(size, static_cast<std::int64_t>(kLookAhead))), '\0');
        if (source.Read(frame.dataStart, data.data(), data.size()) < data.size() || !source.Reaches(frame.dataEnd))
            return false;
        // A version-4 frame whose data changes is converted whole.
        if (header.Version == 4 && data.size() < static_cast<std::size_t>(size) &&
            !KeepsDataAsItStands(frame, data, tagUnsynchronised)) {
            const std::size_t start = data.size();
            data.resize(static_cast<std::size_t>(size));
            if (source.Read(frame.dataStart + static_cast<std::int64_t>(start), data.data() + start, data.size() - start) <
                data.size() - start)
                return false;
        }
        if (header.Version == 4) {
            const std::int64_t rest = size - static_cast<std::int64_t>(data.size());
            const std::int64_t restFrom = frame.dataEnd - rest;
            if (std::optional<std::string> kept = FromVersion4(frame, std::move(data), tagUnsynchronised, year, rest)) {
                old.keptFrames += std::move(*kept);
                old.keptFrames.AddStretch(restFrom, frame.dataEnd);
            }
        } else if (header.Version == 3) {
            if (KeepsVersion3(frame, data, year))
                old.keptFrames.AddStretch(frame.dataStart - static_cast<std::int64_t>(kFrameHeaderSize), frame.dataEnd);
        } else if (std::optional<std::string> start = FromVersion2(frame.id, data, size, year)) {
            old.keptFrames += std::move(*start);
            old.keptFrames.AddStretch(frame.dataStart + static_cast<std::int64_t>(data.size()), frame.dataEnd);
        }
        return true;
    });

    FramesRead fields;
    if (!walked || !WalkFrames(fd, header, fields)) {
        Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
        return std::nullopt;
    }
    old.trackTotal = TrackTotalOf(fields, header.Version);
    return old;
}

}  // namespace ID3v2
