// The texts inside the data of text frames: decoded to UTF-8 from a frame's
// data as read, and made into the data of a frame to be written. The data is
// a frame's data: its encoding byte first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ID3v2 {

// The text of a text frame: zero characters at its end are a terminator and
// go; in version 4 the zero characters inside separate values, in earlier
// versions they stay zero bytes of one value. No values for an unknown
// encoding.
std::vector<std::string> TextValues(std::string_view data, int version);

// The same for text bytes in the encoding, without the encoding byte.
std::vector<std::string> ValuesIn(std::uint8_t encoding, std::string_view bytes, int version);

// The values as one text, " / " between them.
std::string JoinValues(const std::vector<std::string>& values);

// The data of a text frame as the program writes it: the encoding byte of
// EncodingFor, then the text as EncodeIn makes it.
std::string TextFrameData(std::string_view text);

// A date such as "2004-05-06" as its year: its first four characters when
// they are digits, otherwise the text as it stands.
std::string YearOfDate(const std::string& date);

}  // namespace ID3v2
