// Plain restatements of the text rules of the tag library, written from the
// rules themselves and kept deliberately simple, so that the fuzz targets
// can hold the library's versions against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reference {

// Bytes 0 to 32 go from both ends; inner bytes stay.
std::string Trim(const std::string& text);
std::string TrimRight(const std::string& text);

// The whole-number conversion:
//   1. leading spaces (32 only) are skipped;
//   2. one "-" or "+" may follow;
//   3. then decimal digits, or hexadecimal ones after "$", "x", "X", "0x"
//      or "0X" (a leading 0 not followed by x or X is an ordinary digit);
//   4. the digits run to the end, a zero byte counting as the end; anything
//      else, and no digits at all, fails;
//   5. decimal values must lie in the signed 32-bit range; hexadecimal ones
//      have at most 8 significant digits and are a 32-bit pattern, which
//      "-" negates.
std::optional<std::int32_t> StrToInt32(const std::string& text);

// The trimmed text up to its first "/", converted; 0 when that fails.
std::int32_t ParseTrack(const std::string& text);

// The trimmed text without everything up to and including its last ")".
std::string ParseGenre(const std::string& text);

// What reading a tag finds in a file.
struct Fields {
    bool exists = false;
    std::uint8_t version = 0;
    std::int32_t size = 0;
    std::string title, artist, album;
    std::uint8_t track = 0;
    std::string year, genre, comment;

    bool operator==(const Fields&) const = default;
};

// Reads the tag at the start of a file's bytes, walking the frames in
// memory: none when the file is shorter than the header.
//   - "ID3" exactly, or no tag; the size bytes weigh 2^21, 2^14, 2^7 and 1,
//     each taken whole, plus 10; a tag larger than the file has size 0;
//   - frames only for major version 3 and a size that is not 0: from offset
//     10, while the position is inside the tag and the file, each frame
//     header of 10 bytes whose id begins with A to Z; the smaller of its
//     big-endian size and 250 data bytes must be in the file, and are kept,
//     padded with zero bytes to 250, when the id is one of the seven; the
//     next frame follows its whole data;
//   - the texts trimmed, the track number parsed (0 outside 0 to 255), the
//     genre parsed, the comment taken from its fifth byte on and trimmed.
std::optional<Fields> ReadTag(const std::string& file);

}  // namespace reference
