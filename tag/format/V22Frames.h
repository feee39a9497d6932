// The frames of a version-2 tag as version-3 frames. Version 2 has
// three-character ids and no frame flags; most frames keep their data and
// change only their id, and PIC names its image format by three letters
// where APIC has a MIME type:
//   PIC:  encoding (1) | image format (3) | picture type (1) | description | zero | picture
//   APIC: encoding (1) | MIME type | 00 | picture type (1) | description | zero | picture
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ID3v2 {

// The version-3 id of a frame that version 2 declares (and of the iTunes
// frames of version-2 tags); none for a frame version 3 has no place for
// (CRM, LNK, ...) or an id no table holds.
std::optional<std::string_view> V23IdOf(std::string_view v22Id);

// The MIME type of a PIC image format: "JPG" and "PNG" in any case as their
// types, any other as "image/" and its letters and digits in lower case.
std::string MimeTypeOfImageFormat(std::string_view format);

// The data of the frame in version 3: PIC's as APIC lays it out, none when
// it is too short to hold its encoding, format and picture type; any other
// frame's as it is.
std::optional<std::string> V23DataOf(std::string_view v22Id, std::string_view data);

}  // namespace ID3v2
