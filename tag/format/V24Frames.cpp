#include "tag/format/V24Frames.h"

#include "tag/format/ChapterFrames.h"
#include "tag/format/FrameFlags.h"
#include "tag/format/TagLayout.h"
#include "tag/format/TextReencoding.h"
#include "tag/format/Unsynchronisation.h"
#include "tag/format/V23Frame.h"

namespace ID3v2 {

namespace {

constexpr int kVersion = 4;

// What becomes of a frame: its version-3 bytes, nothing, or nothing of the
// top-level frame it is part of, whose chapters nest too deep.
enum class Fate { Kept, LeftOut, TakesTheTopFrame };

struct Converted {
    Fate fate = Fate::LeftOut;
    std::string bytes;
};

Converted Convert(std::string_view id, std::uint8_t status, const UnpackedFrame& frame, int depth);

// The head of a chapter frame as it is, then its sub-frames converted.
Converted ChapterData(std::string_view id, const std::string& payload, int depth)
{
    const std::optional<std::size_t> head = ChapterHeadSize(id, payload);
    if (!head)
        return {};
    const auto subFrames = SubFramesV24(std::string_view(payload).substr(*head));
    if (!subFrames)
        return {};
    Converted data{Fate::Kept, payload.substr(0, *head)};
    for (const SubFrame& sub : *subFrames) {
        if (IsChapterFrame(sub.id) && depth > 0)
            return {Fate::TakesTheTopFrame, {}};
        if (!IsFrameId(sub.id))
            continue;
        // The chapter frame's bytes were resynchronised as a whole already.
        const std::optional<UnpackedFrame> unpacked = UnpackV24(sub.format, sub.data, false);
        if (!unpacked)
            continue;
        Converted converted = Convert(sub.id, sub.status, *unpacked, depth + 1);
        if (converted.fate == Fate::TakesTheTopFrame)
            return converted;
        data.bytes += converted.bytes;
    }
    return data;
}

Converted Convert(std::string_view id, std::uint8_t status, const UnpackedFrame& frame, int depth)
{
    if (DiscardedOnChange(kVersion, status) || id == "SEEK" || id == "ASPI")
        return {};
    Converted data;
    if (IsChapterFrame(id)) {
        data = ChapterData(id, frame.payload, depth);
    } else if (const std::optional<std::string> reencoded = Version3Data(id, frame.payload)) {
        data = {Fate::Kept, *reencoded};
    }
    if (data.fate != Fate::Kept)
        return data;
    const std::uint8_t format = frame.group.empty() ? 0 : kGroupedV23;
    return {Fate::Kept, EncodeFrame(id, frame.group + data.bytes, StatusV23Of(status), format)};
}

}  // namespace

std::optional<UnpackedFrame> UnpackV24(std::uint8_t format, std::string_view data, bool tagUnsynchronised)
{
    if (IsSealed(kVersion, format))
        return std::nullopt;
    std::string bytes = tagUnsynchronised || IsUnsynchronisedFrame(kVersion, format) ? Resynchronise(data)
                                                                                     : std::string(data);
    const std::size_t offset = PayloadOffset(kVersion, format);
    if (bytes.size() < offset)
        return std::nullopt;
    UnpackedFrame frame;
    if (IsGrouped(kVersion, format))
        frame.group = bytes.substr(0, kGroupByteSize);
    frame.payload = bytes.substr(offset);
    return frame;
}

std::optional<std::string> V23FrameOf(std::string_view id, std::uint8_t status, const UnpackedFrame& frame)
{
    Converted converted = Convert(id, status, frame, 0);
    if (converted.fate != Fate::Kept)
        return std::nullopt;
    return std::move(converted.bytes);
}

}  // namespace ID3v2
