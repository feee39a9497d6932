// The two ways a tag stores a number, most significant byte first:
//   big-endian:   all 8 bits of each byte; a version-3 frame size (4 bytes),
//                 a version-2 one (3 bytes). 300 is 00 00 01 2C.
//   7-bit groups: four bytes of 7 bits each, the top bit clear, so that no
//                 FF E0 sync pattern appears; the tag size, a version-4 frame
//                 size. 300 is 00 00 02 2C; 2^28 - 1 is the largest.
// Nothing here checks a length: the caller passes bytes enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ID3v2 {

constexpr std::size_t kSevenBitGroupsSize = 4;

// count is 1 to 4.
inline std::uint32_t DecodeBigEndian(const char* bytes, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The low count bytes of the value; count is 1 to 4.
inline void EncodeBigEndian(char* out, std::uint32_t value, std::size_t count)
{
    for (std::size_t i = count; i-- > 0; value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
}

// Each byte counts whole, its top bit included (weights 2^21, 2^14, 2^7, 1),
// as a tag header's size is read: at most 255 * 2113665, no overflow.
inline std::uint32_t DecodeSevenBitGroupsLoosely(const char* bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kSevenBitGroupsSize; ++i)
        value = value * 128 + static_cast<unsigned char>(bytes[i]);
    return value;
}

// None when a byte has its top bit set: then the bytes are no 7-bit groups.
inline std::optional<std::uint32_t> DecodeSevenBitGroups(const char* bytes)
{
    for (std::size_t i = 0; i < kSevenBitGroupsSize; ++i)
        if (static_cast<unsigned char>(bytes[i]) & 0x80)
            return std::nullopt;
    return DecodeSevenBitGroupsLoosely(bytes);
}

// The low 28 bits of the value; higher ones are dropped.
inline void EncodeSevenBitGroups(char* out, std::uint32_t value)
{
    for (std::size_t i = kSevenBitGroupsSize; i-- > 0; value >>= 7)
        out[i] = static_cast<char>(value & 0x7F);
}

}  // namespace ID3v2
