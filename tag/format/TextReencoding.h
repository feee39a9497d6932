// The texts of a version-4 frame in the encodings that version 3 lacks
// (2, UTF-16 big-endian without a mark, and 3, UTF-8), written again in the
// encodings of version 3 by the rule of the program's own frames: Latin-1
// where every character of the frame fits, UTF-16 with its byte-order mark
// otherwise. Only frames whose layout is known are re-encoded:
//   T... (not TXXX): encoding | text (values apart by zero characters)
//   TXXX:            encoding | description | zero | value
//   WXXX:            encoding | description | zero | address (Latin-1)
//   COMM, USLT:      encoding | language (3) | description | zero | text
//   USER:            encoding | language (3) | text
//   APIC:            encoding | MIME type | 00 | picture type (1) | description | zero | picture
//   GEOB:            encoding | MIME type | 00 | file name | zero | description | zero | object
// One encoding serves all of a frame's texts. In UTF-16 each text carries
// FF FE before it and 00 00 after it; in Latin-1 a zero byte follows a text
// only where the layout needs one to end it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ID3v2 {

// The data of a version-4 frame as version 3 can hold it: re-encoded when
// its encoding is 2 or 3 and its layout is known above, as it stands
// otherwise. None for a frame that is left out: SYLT, OWNE and COMR in
// encoding 2 or 3, whose layouts are not re-encoded here, and a frame whose
// bytes do not fill its layout. Several values of a text frame are joined
// by "/", as version-3 readers expect.
std::optional<std::string> Version3Data(std::string_view id, std::string_view data);

// For an APIC or GEOB in encoding 2 or 3 whose start holds all the fields
// in front of its binary data: their size, the encoding byte counted. The
// binary data is no text, so Version3Data of those bytes alone, followed by
// the rest as it stands, is Version3Data of the whole. None otherwise.
std::optional<std::size_t> ReencodedHeadSize(std::string_view id, std::string_view start);

// data made what Version3Data returns, where it lies: a picture's or an
// object's texts are written again in front of its binary data, which is
// not moved unless they change size, and data that stays as it stands is
// not touched. False for a frame that is left out.
bool ToVersion3Data(std::string_view id, std::string& data);

}  // namespace ID3v2
