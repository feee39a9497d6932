/*
 * Converts the ten-byte tag header between file order and TagHeader, and works out sizes from it.
 * On reading, DecodeHeader fills the record that HasMarker, FramesEnd and TotalTagSize then judge;
 * TotalTagSize also needs FileSize, which DecodeHeader leaves alone. On writing, FillHeader
 * derives the size from the frames and EncodeHeader lays out the bytes.
 */
#include "tag/format/TagLayout.h"

#include "tag/format/Coding.h"

#include <algorithm>
#include <cstring>

namespace ID3v2 {

bool HasMarker(const TagHeader& header)
{
    return std::string_view(header.Id.data(), header.Id.size()) == kMarker;
}

bool IsFrameId(std::string_view id)
{
    // An empty id passes too, since all_of holds for an empty range.
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

void DecodeHeader(const char (&bytes)[kHeaderSize], TagHeader& header)
{
    std::memcpy(header.Id.data(), bytes, 3);
    header.Version = static_cast<std::uint8_t>(bytes[3]);
    header.Revision = static_cast<std::uint8_t>(bytes[4]);
    header.Flags = static_cast<std::uint8_t>(bytes[5]);
    std::memcpy(header.SizeBytes.data(), bytes + 6, 4);
}

std::int64_t FramesEnd(const TagHeader& header)
{
    const auto* size = reinterpret_cast<const char*>(header.SizeBytes.data());
    // Size bytes 00 00 02 2C give 300, so the frames end at offset 310.
    return std::int64_t{DecodeSevenBitGroupsLoosely(size)} + static_cast<std::int64_t>(kHeaderSize);
}

std::int32_t TotalTagSize(const TagHeader& header)
{
    const bool footer = header.Version == 4 && (header.Flags & kFooterFlag) != 0;
    // At most 2^29 + 20: no overflow.
    const std::int64_t total = FramesEnd(header) + (footer ? static_cast<std::int64_t>(kFooterSize) : 0);
    // A tag of 310 bytes fits a file of 310 but gives 0 for one of 309. While FileSize is still 0
    // the result is 0 as well.
    return total > header.FileSize ? 0 : static_cast<std::int32_t>(total);
}

std::uint64_t FramesSize(const FramesToWrite& frames)
{
    std::uint64_t sum = 0;
    for (const std::string& data : frames.FrameText)
        if (!data.empty())
            sum += kFrameHeaderSize + data.size();
    return sum;
}

void FillHeader(TagHeader& header, const FramesToWrite& frames, std::uint64_t furtherFrames)
{
    std::memcpy(header.Id.data(), kMarker.data(), 3);
    header.Version = kWrittenVersion;
    header.Revision = 0;
    header.Flags = 0;
    // The mask keeps the low 28 bits, so the header is true only for a sum of at most
    // kMaxTagBodySize.
    const auto size = static_cast<std::uint32_t>((FramesSize(frames) + furtherFrames) & kMaxTagBodySize);
    EncodeSevenBitGroups(reinterpret_cast<char*>(header.SizeBytes.data()), size);
}

std::string EncodeHeader(const TagHeader& header)
{
    std::string bytes(header.Id.data(), header.Id.size());
    bytes += static_cast<char>(header.Version);
    bytes += static_cast<char>(header.Revision);
    bytes += static_cast<char>(header.Flags);
    for (const std::uint8_t b : header.SizeBytes)
        bytes += static_cast<char>(b);
    return bytes;
}

}  // namespace ID3v2
