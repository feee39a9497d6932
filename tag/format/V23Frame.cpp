#include "tag/format/V23Frame.h"

#include "tag/format/Coding.h"

namespace ID3v2 {

std::string EncodeFrame(std::string_view id, std::string_view data, std::uint8_t status, std::uint8_t format)
{
    char size[4];
    EncodeBigEndian(size, static_cast<std::uint32_t>(data.size()), sizeof size);

    std::string frame(id);
    frame.append(size, sizeof size);
    frame += static_cast<char>(status);
    frame += static_cast<char>(format);
    frame += data;
    return frame;
}

}  // namespace ID3v2
