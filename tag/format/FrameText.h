// The texts inside the data of text and comment frames: decoded to UTF-8
// from a frame's data as read, and made into the data of a frame to be
// written. The data is a frame's data: its encoding byte first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ID3v2 {

// The text of a text frame: zero characters at its end are a terminator and
// go; in version 4 the zero characters inside separate values, in earlier
// versions they stay zero bytes of one value. No values for an unknown
// encoding.
std::vector<std::string> TextValues(std::string_view data, int version);

// The values as one text, " / " between them.
std::string JoinValues(const std::vector<std::string>& values);

// A comment frame's data: encoding, language (3), description ended by a
// zero character, text. A description with no end is all the rest.
struct CommentParts {
    std::uint8_t encoding = 0;
    std::string_view description;
    std::string_view text;
};
std::optional<CommentParts> SplitComment(std::string_view data);

// Whether the frame is a comment as the user writes one: its description is
// empty. Comments with a description are left to the programs that set them.
bool IsPlainComment(std::string_view data);

// The values of a comment frame's text, as TextValues takes them.
std::vector<std::string> CommentValues(std::string_view data, int version);

// The data of a text frame as the program writes it: the encoding byte of
// EncodingFor, then the text as EncodeIn makes it.
std::string TextFrameData(std::string_view text);

// The data of a comment frame as the program writes it: the encoding byte,
// the language "eng", an empty description (00, or in UTF-16 FF FE 00 00),
// then the comment as EncodeIn makes it; the comment decides the encoding.
std::string CommentFrameData(std::string_view comment);

// A date such as "2004-05-06" as its year: its first four characters when
// they are digits, otherwise the text as it stands.
std::string YearOfDate(const std::string& date);

}  // namespace ID3v2
