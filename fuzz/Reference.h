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

}  // namespace reference
