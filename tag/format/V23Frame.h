// A version-3 frame as the program writes it:
//   id (4) | size (4, big-endian, all 8 bits) | status | format | data
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

// A frame's header: id, the size of its data, the two flag bytes.
std::string EncodeFrameHeader(std::string_view id, std::uint64_t size, std::uint8_t status = 0,
                              std::uint8_t format = 0);

// One frame: its header and the data.
std::string EncodeFrame(std::string_view id, std::string_view data, std::uint8_t status = 0,
                        std::uint8_t format = 0);

}  // namespace ID3v2
