// The ID3v1 tag: the last 128 bytes of a file, its fields in fixed places.
//
//   0   "TAG"
//   3   title    30 bytes    the texts in Latin-1, each ended by a zero
//  33   artist   30 bytes    byte or its field's end, padded with zero
//  63   album    30 bytes    bytes
//  93   year      4 bytes
//  97   comment  30 bytes    in version 1.1 28 bytes, then a zero byte
//                            (125) and the track number (126)
// 127   genre: the number of a name of tag/format/GenreNames.h; 255 for none
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

constexpr std::size_t kId3v1Size = 128;

// The fields of an ID3v1 tag as texts of the program (UTF-8).
struct Id3v1Fields {
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment;
    std::uint8_t track = 0;  // 0: none, and then the tag is of version 1.0
    std::string genre;       // a name of the genre list; empty for none
};

// Whether the bytes are an ID3v1 tag: 128 bytes beginning with "TAG".
bool IsId3v1(std::string_view bytes);

// The fields of an ID3v1 tag: each text from its first bytes to its first
// zero byte, without trailing blanks, the year trimmed; the track where
// the tag is of version 1.1 (a zero byte before a track other than 0); the
// genre's name, none for 255 or a number past the list.
Id3v1Fields DecodeId3v1(std::string_view bytes);

// The number of a genre text in the genre list: a name of it in any letter
// case, or "(N)" or "N" with N a number in it, the text trimmed; 255 (none)
// for anything else.
std::uint8_t Id3v1GenreNumber(const std::string& genre);

// A new ID3v1 tag of the fields, in place of the old one. Each text goes in
// Latin-1, cut to its field's bytes; a character Latin-1 lacks is written
// "?", unless the text is the same as in unchanged, which then keeps the
// old tag's bytes of that field (a text the old tag held in a code page of
// its own reads on as it did). A track from 1 to 255 makes the tag one of
// version 1.1, with a comment of 28 bytes.
std::string EncodeId3v1(const Id3v1Fields& fields, const Id3v1Fields& unchanged, std::string_view old);

}  // namespace ID3v2
