#include "tag/format/V24Frames.h"

#include "tag/format/ChapterFrames.h"
#include "tag/format/FrameFlags.h"
#include "tag/format/TagLayout.h"
#include "tag/format/TextReencoding.h"
#include "tag/format/Unsynchronisation.h"
#include "tag/format/V23Frame.h"

#include <utility>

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

Converted Convert(std::string_view id, std::uint8_t status, UnpackedFrame frame, int depth);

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
        std::optional<UnpackedFrame> unpacked = UnpackV24(sub.format, std::string(sub.data), false);
        if (!unpacked)
            continue;
        Converted converted = Convert(sub.id, sub.status, std::move(*unpacked), depth + 1);
        if (converted.fate == Fate::TakesTheTopFrame)
            return converted;
        data.bytes += converted.bytes;
    }
    return data;
}

// The frame's payload becomes its version-3 frame where it lies: a large
// one is held once, the header put in front of it in the room its reader
// left.
Converted Convert(std::string_view id, std::uint8_t status, UnpackedFrame frame, int depth)
{
    if (DiscardedOnChange(kVersion, status) || id == "SEEK" || id == "ASPI")
        return {};
    Converted data;
    if (IsChapterFrame(id)) {
        data = ChapterData(id, frame.payload, depth);
    } else if (ToVersion3Data(id, frame.payload)) {
        data = {Fate::Kept, std::move(frame.payload)};
    }
    if (data.fate != Fate::Kept)
        return data;
    const std::uint8_t format = frame.group.empty() ? 0 : kGroupedV23;
    const std::uint64_t size = frame.group.size() + data.bytes.size();
    data.bytes.insert(0, EncodeFrameHeader(id, size, StatusV23Of(status), format) + frame.group);
    return data;
}

}  // namespace

std::optional<UnpackedFrame> UnpackV24(std::uint8_t format, std::string data, bool tagUnsynchronised)
{
    if (IsSealed(kVersion, format))
        return std::nullopt;
    if (tagUnsynchronised || IsUnsynchronisedFrame(kVersion, format))
        ResynchroniseInPlace(data);
    const std::size_t offset = PayloadOffset(kVersion, format);
    if (data.size() < offset)
        return std::nullopt;
    UnpackedFrame frame;
    if (IsGrouped(kVersion, format))
        frame.group = data.substr(0, kGroupByteSize);
    data.erase(0, offset);
    frame.payload = std::move(data);
    return frame;
}

std::optional<std::string> V23FrameOf(std::string_view id, std::uint8_t status, UnpackedFrame frame)
{
    Converted converted = Convert(id, status, std::move(frame), 0);
    if (converted.fate != Fate::Kept)
        return std::nullopt;
    return std::move(converted.bytes);
}

}  // namespace ID3v2
