#include "tag/OldTag.h"

#include "tag/FrameWalk.h"
#include "tag/TagReading.h"
#include "tag/TagWriting.h"
#include "tag/format/ChapterFrames.h"
#include "tag/format/CommentFrame.h"
#include "tag/format/FrameFlags.h"
#include "tag/format/FrameText.h"
#include "tag/format/PeopleList.h"
#include "tag/format/Text.h"
#include "tag/format/TextDecoding.h"
#include "tag/format/TextReencoding.h"
#include "tag/format/Timestamps.h"
#include "tag/format/Unsynchronisation.h"
#include "tag/format/V22Frames.h"
#include "tag/format/V23Frame.h"
#include "tag/format/V24Frames.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ID3v2 {

namespace {

// How much of a frame's data is read to decide whether it stays: a
// comment's description and a date's year lie at its start. The rest of a
// version-2 or 3 frame, and of a version-4 frame whose data stays as it
// is, is copied as it stands.
constexpr std::size_t kLookAhead = std::size_t{64} << 10;

// What the file's own year frames say, against which the dates are weighed.
struct YearFacts {
    std::string written;      // the year the save writes, trimmed; empty for none
    bool fileYearIsWritten;   // the file's TYER holds that year
    bool shownFromRelease;    // the year shown was read from the release date
};

YearFacts YearFactsOf(const FramesRead& fields, int version, const std::string& written)
{
    const std::string& year = fields.FrameText[kYear];
    const auto& standIns = fields.StandInText[kYear];
    const std::string fileYear = Trim(JoinValues(TextValues(year, version)));
    // As reading chooses: TYER, else the recording date, else the release date.
    return {written, !written.empty() && !year.empty() && fileYear == written,
            year.empty() && standIns[0].empty() && !standIns[1].empty()};
}

// The frames of the six text fields; the comment goes by its description.
bool IsReplacedField(std::string_view id)
{
    for (const Field& field : kFields)
        if (field.cleaning != Cleaning::Comment && (id == field.v22.id || id == field.v23.id || id == field.v24.id))
            return true;
    return false;
}

bool IsComment(std::string_view id)
{
    return id == "COMM" || id == "COM";
}

// The day and time of the year: version 3's ids and version 2's.
bool IsPartOfYear(std::string_view id)
{
    return id == "TDAT" || id == "TIME" || id == "TDA" || id == "TIM";
}

std::string YearOf(std::string_view data, int version)
{
    return YearOfDate(Trim(JoinValues(TextValues(data, version))));
}

// Whether a frame of the field ids, comment or date is replaced by what
// the save writes; data is the frame's data with its additions undone, or
// none where it cannot be read.
bool IsReplaced(std::string_view id, std::optional<std::string_view> data, int version, const YearFacts& year)
{
    if (IsReplacedField(id))
        return true;
    // The year of a recording date that is not the year written would
    // read back in its place, by this program or another.
    if (id == "TDRC")
        return !data || year.written.empty() || YearOf(*data, version) != year.written;
    if (id == "TDRL")
        return year.shownFromRelease && (!data || YearOf(*data, version) != year.written);
    if (IsPartOfYear(id))
        return !year.fileYearIsWritten;
    // The description of a comment that cannot be read is not known.
    if (IsComment(id))
        return !data || IsPlainComment(*data);
    return false;
}

// The version-3 header and first bytes of a version-2 frame whose data
// begins with start and runs for size bytes; the rest of its data follows
// unchanged.
std::optional<std::string> FromVersion2(std::string_view id, const std::string& start, std::int64_t size,
                                        const YearFacts& year)
{
    if (IsReplaced(id, start, 2, year))
        return std::nullopt;
    const std::optional<std::string_view> v23 = V23IdOf(id);
    const std::optional<std::string> converted = v23 ? V23DataOf(id, start) : std::nullopt;
    if (!converted)
        return std::nullopt;
    const std::uint64_t rest = static_cast<std::uint64_t>(size) - start.size();
    return EncodeFrameHeader(*v23, converted->size() + rest) + *converted;
}

// Whether a version-3 frame whose data begins with start stays.
bool KeepsVersion3(const FrameHeader& frame, const std::string& start, const YearFacts& year)
{
    if (DiscardedOnChange(3, frame.status))
        return false;
    const std::size_t offset = std::min(PayloadOffset(3, frame.format), start.size());
    const std::optional<std::string> payload =
        IsSealed(3, frame.format) ? std::nullopt : std::optional<std::string>(start.substr(offset));
    return !IsReplaced(frame.id, payload, 3, year);
}

// Whether a version-4 frame, of which data is the start, goes into version
// 3 with its data as it stands from some point on, so that only its header
// and what data holds before that point need be built: no
// unsynchronisation or data length to undo, no sub-frames or people to
// convert, and no text in an encoding that version 3 lacks (the first byte
// of the payload), or only texts in front of a picture's or an object's
// binary data.
bool KeepsDataAsItStands(const FrameHeader& frame, const std::string& data, bool tagUnsynchronised)
{
    const std::size_t payload = PayloadOffset(4, frame.format);
    if (tagUnsynchronised || IsUnsynchronisedFrame(4, frame.format) || (frame.format & kDataLengthV24) ||
        IsChapterFrame(frame.id) || IsPeopleListV24(frame.id) || data.size() <= payload)
        return false;
    const auto encoding = static_cast<std::uint8_t>(data[payload]);
    return (encoding != kUtf16BigEndian && encoding != kUtf8) ||
           ReencodedHeadSize(frame.id, std::string_view(data).substr(payload));
}

// A converted frame whose data goes on for rest more bytes, as they stand:
// its size counts them.
std::string WithDataBehind(std::string frame, std::int64_t rest)
{
    if (rest == 0)
        return frame;
    const std::uint64_t size = frame.size() - kFrameHeaderSize + static_cast<std::uint64_t>(rest);
    return EncodeFrameHeader(std::string_view(frame).substr(0, 4), size, static_cast<std::uint8_t>(frame[8]),
                             static_cast<std::uint8_t>(frame[9])) +
           frame.substr(kFrameHeaderSize);
}

// The version-3 frames of a version-4 tag, gathered with what the
// conversion adds: the people lists merged, the year's parts, TORY.
class Version4Frames {
public:
    Version4Frames(bool tagUnsynchronised, const YearFacts& year) : tagUnsynchronised_(tagUnsynchronised), year_(year)
    {
    }

    // data is the frame's start where rest more bytes of it follow as they
    // stand (KeepsDataAsItStands), else all of it; it becomes the frame's
    // version-3 bytes where it lies.
    void Add(const FrameHeader& frame, std::string data, std::int64_t rest)
    {
        std::optional<UnpackedFrame> unpacked = UnpackV24(frame.format, std::move(data), tagUnsynchronised_);
        if (!unpacked || IsReplaced(frame.id, unpacked->payload, 4, year_))
            return;
        // Of a large picture or object only the texts in front of its
        // binary data are written again; the data is copied as it stands.
        const std::optional<std::size_t> head =
            rest > 0 ? ReencodedHeadSize(frame.id, unpacked->payload) : std::nullopt;
        if (head) {
            rest += static_cast<std::int64_t>(unpacked->payload.size() - *head);
            unpacked->payload.resize(*head);
        }
        if (IsPeopleListV24(frame.id))
            return AddPeople(frame, unpacked->payload);
        // The conversion takes the payload; a date's is small.
        const bool isDate = frame.id == "TDRC" || frame.id == "TDOR";
        const std::string date = isDate ? unpacked->payload : std::string();
        std::optional<std::string> converted = V23FrameOf(frame.id, frame.status, std::move(*unpacked));
        if (!converted)
            return;
        if (frame.id == "TDRC" && !seenDate_)
            DateTheYear(date);
        if (frame.id == "TDOR")
            AddOriginalYear(date);
        frames_.push_back(
            {std::string(frame.id), WithDataBehind(std::move(*converted), rest), frame.dataEnd - rest, frame.dataEnd});
    }

    // The kept frames and the year's parts, once every frame is added.
    void Finish(OldTag& old)
    {
        for (Kept& kept : frames_) {
            if (kept.id == kPeoplePlace) {
                std::vector<std::string> people = involved_;
                people.insert(people.end(), musicians_.begin(), musicians_.end());
                old.keptFrames += EncodeFrame("IPLS", PeopleListData(people));
            }
            // The day and time the save writes from the recording date
            // take the place of any of the tag's own.
            else if (!(dated_ && IsPartOfYear(kept.id))) {
                old.keptFrames += std::move(kept.bytes);
                old.keptFrames.AddStretch(kept.restFrom, kept.restTo);
            }
        }
        old.yearParts = yearParts_;
    }

private:
    struct Kept {
        std::string id;
        std::string bytes;
        // The rest of its data, copied from the old tag.
        std::int64_t restFrom = 0;
        std::int64_t restTo = 0;
    };
    // Where the people lists go: an id no frame has.
    static constexpr std::string_view kPeoplePlace = "";

    static std::string FirstValue(const std::string& payload)
    {
        const std::vector<std::string> values = TextValues(payload, 4);
        return values.empty() ? std::string() : Trim(values[0]);
    }

    void AddPeople(const FrameHeader& frame, const std::string& payload)
    {
        if (DiscardedOnChange(4, frame.status))
            return;
        const std::optional<std::vector<std::string>> texts = PeopleOf(payload);
        if (!texts || texts->empty())
            return;
        if (involved_.empty() && musicians_.empty())
            frames_.push_back({std::string(kPeoplePlace), {}});
        std::vector<std::string>& people = frame.id == "TIPL" ? involved_ : musicians_;
        people.insert(people.end(), texts->begin(), texts->end());
    }

    // The first recording date kept gives the day and time.
    void DateTheYear(const std::string& payload)
    {
        seenDate_ = true;
        const V23Date date = V23DateOf(FirstValue(payload));
        if (!date.dayMonth.empty())
            yearParts_ += EncodeFrame("TDAT", TextFrameData(date.dayMonth));
        if (!date.time.empty())
            yearParts_ += EncodeFrame("TIME", TextFrameData(date.time));
        dated_ = !yearParts_.empty();
    }

    void AddOriginalYear(const std::string& payload)
    {
        const std::string year = V23DateOf(FirstValue(payload)).year;
        if (!year.empty())
            frames_.push_back({"TORY", EncodeFrame("TORY", TextFrameData(year))});
    }

    bool tagUnsynchronised_;
    const YearFacts& year_;
    std::vector<Kept> frames_;
    // The pairs of TIPL and of TMCL, each in its frames' order.
    std::vector<std::string> involved_;
    std::vector<std::string> musicians_;
    std::string yearParts_;
    bool seenDate_ = false;
    bool dated_ = false;
};

}  // namespace

std::optional<OldTag> ReadOldTag(int fd, const TagHeader& header, const std::string& yearWritten, Failure* why)
{
    OldTag old;
    FramesRead fields;
    const auto failed = [why] {
        Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
        return std::nullopt;
    };
    if (!WalkFrames(fd, header, fields))
        return failed();
    old.trackTotal = TrackTotalOf(fields, header.Version);

    const YearFacts year = YearFactsOf(fields, header.Version, Trim(yearWritten));
    const std::int64_t end = FramesEnd(header);
    const bool tagUnsynchronised = (header.Flags & kUnsynchronisationFlag) != 0;
    Version4Frames version4(tagUnsynchronised, year);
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
        // A version-4 frame whose data changes is converted whole, in this
        // buffer: it has room for the version-3 header and group byte in
        // front, and for texts in front of a picture that grow.
        if (header.Version == 4 && data.size() < static_cast<std::size_t>(size) &&
            !KeepsDataAsItStands(frame, data, tagUnsynchronised)) {
            const std::size_t start = data.size();
            data.reserve(static_cast<std::size_t>(size) + kFrameHeaderSize + kGroupByteSize + kLookAhead);
            data.resize(static_cast<std::size_t>(size));
            if (source.Read(frame.dataStart + static_cast<std::int64_t>(start), data.data() + start, data.size() - start) <
                data.size() - start)
                return false;
        }
        const std::int64_t rest = size - static_cast<std::int64_t>(data.size());
        if (header.Version == 4) {
            version4.Add(frame, std::move(data), rest);
        } else if (header.Version == 3) {
            if (KeepsVersion3(frame, data, year))
                old.keptFrames.AddStretch(frame.dataStart - static_cast<std::int64_t>(kFrameHeaderSize), frame.dataEnd);
        } else if (std::optional<std::string> start = FromVersion2(frame.id, data, size, year)) {
            old.keptFrames += std::move(*start);
            old.keptFrames.AddStretch(frame.dataEnd - rest, frame.dataEnd);
        }
        return true;
    });
    if (!walked)
        return failed();
    if (header.Version == 4)
        version4.Finish(old);
    return old;
}

}  // namespace ID3v2
