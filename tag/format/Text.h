// Byte-string helpers of the tag library. A text is a std::string of UTF-8
// bytes; zero bytes are ordinary bytes. Every byte of a character beyond
// ASCII is 128 or more, so the rules below never split one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ID3v2 {

// Bytes of value 0 to 32: the zero byte, every control character and the
// space. Bytes from 33 up, 127 and 128 to 255 among them, are kept.
bool IsBlank(char byte);

// Removes blank bytes from both ends; inner bytes are never touched.
std::string Trim(const std::string& text);

// Removes blank bytes from the end only.
std::string TrimRight(const std::string& text);

// Whole-number conversion: leading spaces (0x20 only), one optional sign,
// then decimal digits, or hexadecimal ones after "$", "x", "X", "0x" or
// "0X". The digits must run to the end of the text or to its first zero
// byte. Decimal values must fit a signed 32-bit number; hexadecimal ones
// may have at most eight significant digits and are taken as a 32-bit
// pattern. Anything else gives no value.
std::optional<std::int32_t> StrToInt32(const std::string& text);

// The track number that a text gives: the whole-number conversion, when it
// comes out from 1 to 255; 0 (no track) for anything else.
std::uint8_t TrackFromText(const std::string& text);

// The total of a track text such as "3/12": the digits after its first
// "/", trimmed, as they stand; empty when anything else follows the "/" or
// there is no "/".
std::string ParseTrackTotal(const std::string& text);

// The number of a total's digits; 0 for none, or for more than a 32-bit
// number holds.
std::uint32_t TrackTotalNumber(const std::string& digits);

}  // namespace ID3v2
