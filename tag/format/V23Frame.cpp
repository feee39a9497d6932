/*
 * Builds a frame front to back, the ten header bytes (4 + 4 + 1 + 1) and then the data, whose size
 * alone the header gives.
 */
#include "tag/format/V23Frame.h"

#include "tag/format/Coding.h"

namespace ID3v2 {

std::string EncodeFrameHeader(std::string_view id, std::uint64_t size, std::uint8_t status, std::uint8_t format)
{
    char sizeBytes[4];
    EncodeBigEndian(sizeBytes, static_cast<std::uint32_t>(size), sizeof sizeBytes);

    // The id goes in unchecked, so the caller must pass exactly four characters.
    std::string header(id);
    header.append(sizeBytes, sizeof sizeBytes);
    header += static_cast<char>(status);
    header += static_cast<char>(format);
    return header;
}

std::string EncodeFrame(std::string_view id, std::string_view data, std::uint8_t status, std::uint8_t format)
{
    std::string frame = EncodeFrameHeader(id, data.size(), status, format);
    frame += data;
    return frame;
}

}  // namespace ID3v2
