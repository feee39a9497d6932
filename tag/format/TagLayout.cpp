#include "tag/format/TagLayout.h"

#include "tag/format/Coding.h"

#include <algorithm>
#include <cstring>

namespace ID3v2 {

bool HasMarker(const TagInfo& info)
{
    return std::string_view(info.Id.data(), info.Id.size()) == kMarker;
}

bool IsFrameId(std::string_view id)
{
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

void DecodeHeader(const char (&bytes)[kHeaderSize], TagInfo& info)
{
    std::memcpy(info.Id.data(), bytes, 3);
    info.Version = static_cast<std::uint8_t>(bytes[3]);
    info.Revision = static_cast<std::uint8_t>(bytes[4]);
    info.Flags = static_cast<std::uint8_t>(bytes[5]);
    std::memcpy(info.SizeBytes.data(), bytes + 6, 4);
}

std::int64_t FramesEnd(const TagInfo& info)
{
    const auto* size = reinterpret_cast<const char*>(info.SizeBytes.data());
    return std::int64_t{DecodeSevenBitGroupsLoosely(size)} + static_cast<std::int64_t>(kHeaderSize);
}

std::int32_t TotalTagSize(const TagInfo& info)
{
    const bool footer = info.Version == 4 && (info.Flags & kFooterFlag) != 0;
    // At most 2^29 + 20: no overflow.
    const std::int64_t total = FramesEnd(info) + (footer ? static_cast<std::int64_t>(kFooterSize) : 0);
    return total > info.FileSize ? 0 : static_cast<std::int32_t>(total);
}

std::uint64_t FramesSize(const TagInfo& info)
{
    std::uint64_t sum = 0;
    for (const std::string& data : info.FrameText)
        if (!data.empty())
            sum += kFrameHeaderSize + data.size();
    return sum;
}

void FillHeader(TagInfo& info, std::uint64_t furtherFrames)
{
    std::memcpy(info.Id.data(), kMarker.data(), 3);
    info.Version = kWrittenVersion;
    info.Revision = 0;
    info.Flags = 0;
    const auto size = static_cast<std::uint32_t>((FramesSize(info) + furtherFrames) & kMaxTagBodySize);
    EncodeSevenBitGroups(reinterpret_cast<char*>(info.SizeBytes.data()), size);
}

std::string EncodeHeader(const TagInfo& info)
{
    std::string bytes(info.Id.data(), info.Id.size());
    bytes += static_cast<char>(info.Version);
    bytes += static_cast<char>(info.Revision);
    bytes += static_cast<char>(info.Flags);
    for (const std::uint8_t b : info.SizeBytes)
        bytes += static_cast<char>(b);
    return bytes;
}

}  // namespace ID3v2
