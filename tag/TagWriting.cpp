#include "tag/TagWriting.h"

#include "tag/ID3v2.h"
#include "tag/ReplaceTag.h"
#include "tag/format/Coding.h"
#include "tag/format/CommentFrame.h"
#include "tag/format/FrameText.h"

#include <cerrno>
#include <new>

namespace ID3v2 {

TagInfo SlotsFor(const TID3v2& tag)
{
    TagInfo info;
    for (const Field& field : kFields) {
        const std::string text = tag.Text(field.slot);
        if (!text.empty())
            info.FrameText[field.slot] = field.cleaning == Cleaning::Comment ? CommentFrameData(text) : TextFrameData(text);
    }
    return info;
}

std::string EncodeFrame(std::string_view id, const std::string& data)
{
    char size[4];
    EncodeBigEndian(size, static_cast<std::uint32_t>(data.size()), sizeof size);

    std::string frame(id);
    frame.append(size, sizeof size);
    frame.append(2, '\0');  // flags
    frame += data;
    return frame;
}

std::optional<std::string> BuildTag(const TID3v2& tag)
{
    TagInfo info = SlotsFor(tag);
    if (FramesSize(info) > kMaxTagBodySize)
        return std::nullopt;
    FillHeader(info);
    std::string bytes = EncodeHeader(info);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot)
        if (!info.FrameText[slot].empty())
            bytes += EncodeFrame(FrameIds[slot], info.FrameText[slot]);
    return bytes;
}

}  // namespace ID3v2

bool TID3v2::WriteTag(const std::string& fileName)
{
    using namespace ID3v2;
    try {
        const auto bytes = BuildTag(*this);
        if (!bytes)
            return Fail(&failure_, FailureOf(FailureKind::kTooLarge, fileName));
        return ReplaceTag(fileName, &*bytes, failure_);
    } catch (const std::bad_alloc&) {
        return Fail(&failure_, FailureFromError(ENOMEM, FailureKind::kSystemError, fileName));
    } catch (...) {
        return Fail(&failure_, FailureOf(FailureKind::kSystemError, fileName));
    }
}

bool TID3v2::RemoveTag(const std::string& fileName)
{
    return ID3v2::ReplaceTag(fileName, nullptr, failure_);
}
