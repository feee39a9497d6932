// A version-3 frame as the program writes it:
//   id (4) | size (4, big-endian, all 8 bits) | status | format | data
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

// One frame: id, the data's size, the two flag bytes and the data.
std::string EncodeFrame(std::string_view id, std::string_view data, std::uint8_t status = 0,
                        std::uint8_t format = 0);

}  // namespace ID3v2
