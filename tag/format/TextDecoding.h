// The four text encodings of ID3v2 frames, decoded into UTF-8, the texts of
// the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

// The encoding byte that begins a text frame's data.
enum Encoding : std::uint8_t {
    kLatin1 = 0,
    kUtf16 = 1,           // with a byte-order mark; little-endian without one
    kUtf16BigEndian = 2,  // no mark
    kUtf8 = 3,
};

constexpr std::size_t kUtf16UnitSize = 2;
// FF FE little-endian, FE FF big-endian: one UTF-16 unit.
constexpr std::size_t kByteOrderMarkSize = kUtf16UnitSize;

bool IsKnownEncoding(std::uint8_t encoding);

// The bytes as UTF-8, all of them. Each broken unit becomes one U+FFFD: in UTF-8 each maximal part of an
// ill-formed sequence (Unicode's recommended practice), in UTF-16 each
// unpaired surrogate. An odd last byte of UTF-16 is dropped. A zero character
// becomes a zero byte. In encoding 1 a byte-order mark at the start, or
// right after a zero character, sets the byte order and is no character;
// without one the order is little-endian.
std::string DecodeText(std::uint8_t encoding, std::string_view bytes);

// The width of a zero character in the encoding: two bytes in UTF-16, one
// in the others.
constexpr std::size_t TerminatorSize(std::uint8_t encoding)
{
    return encoding == kUtf16 || encoding == kUtf16BigEndian ? kUtf16UnitSize : 1;
}

// Where the first zero character of the bytes ends (a zero byte, or in
// UTF-16 two at an even offset): the offset just behind it, or npos.
std::size_t TerminatorEnd(std::uint8_t encoding, std::string_view bytes);

}  // namespace ID3v2
