// The four text encodings of ID3v2 frames, decoded into the one byte a
// character (Latin-1) that the program shows and writes.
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

// The most characters of a field that reading keeps.
constexpr std::size_t kMaxTextLength = 1000;

bool IsKnownEncoding(std::uint8_t encoding);

// The most bytes that kMaxTextLength characters take in the encoding: four
// a character (a UTF-8 sequence or a UTF-16 surrogate pair, both of which
// become one '?'), one in Latin-1, and a byte-order mark.
std::size_t MaxTextBytes(std::uint8_t encoding);

// The bytes as Latin-1, at most maxLength characters of them. A character
// above U+00FF becomes '?', and so does each broken unit: a UTF-8 byte that
// starts no complete, shortest sequence of a valid character, an unpaired
// UTF-16 surrogate. An odd last byte of UTF-16 is dropped. A zero character
// becomes a zero byte. In encoding 1 a byte-order mark at the start, or
// right after a zero character, sets the byte order and is no character.
std::string DecodeText(std::uint8_t encoding, std::string_view bytes, std::size_t maxLength = kMaxTextLength);

// Where the first zero character of the bytes ends (a zero byte, or in
// UTF-16 two at an even offset): the offset just behind it, or npos.
std::size_t TerminatorEnd(std::uint8_t encoding, std::string_view bytes);

}  // namespace ID3v2
