// The layout of a comment frame's data, for reading and for writing:
//   encoding (1) | language (3) | description | zero character | comment
// The zero character is one byte, or two in UTF-16; in encoding 1 the
// description and the comment each carry their own byte-order mark.
#pragma once

#include "tag/format/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ID3v2 {

constexpr std::size_t kLanguageSize = 3;
constexpr std::string_view kWrittenLanguage = "eng";

// A comment frame's data in its parts. A description with no end is all the
// rest.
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

// The data of a comment frame as the program writes it: the encoding byte,
// the language "eng", an empty description (00, or in UTF-16 FF FE 00 00),
// then the comment as EncodeIn makes it; the comment decides the encoding.
std::string CommentFrameData(std::string_view comment);

}  // namespace ID3v2
