/*
 * Turns the tag object's fields into frame data per slot, checks the total size, then lays out
 * header, frames and what is kept of the old tag. The size is settled before any byte is encoded,
 * because the header comes first and must count the old parts too.
 */
#include "tag/TagWriting.h"

#include "tag/ID3v2.h"
#include "tag/format/CommentFrame.h"
#include "tag/format/FrameText.h"

namespace ID3v2 {

namespace {

std::string TrackText(const TID3v2& tag, const OldTag& old)
{
    if (tag.Track() == 0)
        return {};
    // A given total wins even when it is 0, which then drops the old one: track 3 gives "3", while
    // an old "12" with none given gives "3/12".
    std::string total = tag.TrackTotalGiven() ? std::to_string(tag.TrackTotal()) : old.trackTotal;
    // "N/0" says nothing a reader could use.
    if (total.find_first_not_of('0') == std::string::npos)
        total.clear();
    return std::to_string(tag.Track()) + (total.empty() ? "" : "/" + total);
}

}  // namespace

FramesToWrite SlotsFor(const TID3v2& tag, const OldTag& old)
{
    FramesToWrite frames;
    for (const Field& field : kFields) {
        const std::string text = field.slot == kTrack ? TrackText(tag, old) : tag.Text(field.slot);
        if (!text.empty())
            frames.FrameText[field.slot] = field.cleaning == Cleaning::Comment ? CommentFrameData(text) : TextFrameData(text);
    }
    return frames;
}

std::optional<TagPieces> BuildTag(const TID3v2& tag, OldTag old)
{
    // Needs old intact for its track total, so it comes before the kept frames are moved out.
    const FramesToWrite frames = SlotsFor(tag, old);
    // The day and time belong to the year written, and go only with it.
    const std::string& yearParts = frames.FrameText[kYear].empty() ? std::string() : old.yearParts;
    // Bytes outside the slots, counted in both the limit check and the header.
    const std::uint64_t further = yearParts.size() + old.keptFrames.size();
    if (FramesSize(frames) + further > kMaxTagBodySize)
        return std::nullopt;
    TagHeader header;
    FillHeader(header, frames, further);
    std::string bytes = EncodeHeader(header);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        if (!frames.FrameText[slot].empty())
            bytes += EncodeFrame(FrameIds[slot], frames.FrameText[slot]);
        // Outside the check above, but without a year frame yearParts is empty and adds nothing.
        if (slot == kYear)
            bytes += yearParts;
    }
    TagPieces pieces(std::move(bytes));
    pieces += std::move(old.keptFrames);
    return pieces;
}

std::optional<std::string> BuildTag(const TID3v2& tag)
{
    const std::optional<TagPieces> pieces = BuildTag(tag, OldTag());
    return pieces ? pieces->Built() : std::nullopt;
}

}  // namespace ID3v2
