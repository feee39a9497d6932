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

// One genre value, trimmed:
//   - "((" at its start is a "(" and ends the reading: the rest stays;
//   - with numberIsReference, a value of digits alone is a reference;
//   - otherwise the references at its start, each "(" then digits, "RX"
//     or "CR", then ")": none keeps the text; a name behind them is the
//     genre (a "((" in front of it is a "("); without a name, the first
//     reference names it: RX Remix, CR Cover, a number from the ID3v1 list
//     0 to 191; a number outside it keeps the text.
std::string ParseGenre(const std::string& text, bool numberIsReference = false);

// A text as it is written: each well-formed UTF-8 sequence its character,
// each other byte the Latin-1 character of that byte; given as UTF-8.
std::string AsWritten(const std::string& text);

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

// The size of the tag at the start of a file's bytes, which are at least a
// tag header: the size bytes weigh 2^21, 2^14, 2^7 and 1, each taken whole,
// plus 10, plus 10 for a version-4 footer (flag 0x10); 0 for a tag larger
// than the file.
std::int32_t TagSize(const std::string& file);

// Reads the tag at the start of a file's bytes, all in memory: none when the
// file is shorter than the header.
//   - "ID3" exactly, or no tag; its size is TagSize;
//   - fields only for versions 2 to 4 and a size that is not 0, and not for
//     version 2 with flag 0x40. The body is the bytes behind the header up to
//     its announced end, resynchronised first (FF 00 to FF) in versions 2
//     and 3 with flag 0x80. With flag 0x40 in versions 3 and 4 the body
//     begins with an extended header: its 4-byte size plus 4 (version 3) or
//     its 7-bit size (version 4) is skipped.
//   - frames back to back while a whole frame header fits and its id begins
//     with A to Z: version 2 a 3-byte id and 3-byte size, versions 3 and 4 a
//     4-byte id, 4-byte size and 2 flag bytes; a version-4 size is read in
//     7-bit groups unless that does not land where a frame may begin (the
//     end, ten zero bytes or fewer up to the end, an id of A-Z0-9 whose size
//     fits) while the plain size does, or unless a byte has its top bit set;
//   - a frame's data is cut at the body's end. Of the seven fields' frames:
//     compressed or encrypted ones and unknown encodings are left aside, a
//     group byte and (version 4) a data length go, version-4 data is
//     resynchronised when the frame or the tag says so; the last one of
//     each field is kept, the comment only with an empty description;
//   - texts decoded to UTF-8, one U+FFFD for each broken unit (each longest
//     start of a well-formed UTF-8 sequence that is not one, each unpaired
//     surrogate), whole, trailing zero characters gone,
//     version-4 values joined by " / "; then trimmed, the track parsed (0
//     outside 1 to 255), the year from "TYER" or else the year of "TDRC", or
//     else of "TDRL", each genre value parsed.
std::optional<Fields> ReadTag(const std::string& file);

// Where a file's bytes have an ID3v1 tag: their last 128 bytes, when they
// begin with "TAG" and no byte of them lies in the tag at the start (a tag
// of size 0, larger than the file, leaves none); none otherwise.
std::optional<std::size_t> Id3v1At(const std::string& file);

// The fields of the 128 bytes of an ID3v1 tag (exists false): title at 3,
// artist at 33, album at 63, 30 bytes each; year at 93, 4 bytes; comment at
// 97, 30 bytes, or 28 when byte 125 is 0 and byte 126, the track, is not;
// genre at 127, a number of the ID3v1 list, none outside it. Each text up
// to its first zero byte, bytes 0 to 32 gone from its end (the year's from
// both ends), each byte its Latin-1 character.
Fields ReadId3v1(const std::string& tag);

}  // namespace reference
