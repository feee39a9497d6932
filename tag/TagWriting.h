// Building the bytes of a fresh ID3v2.3 tag from the fields of a tag object.
#pragma once

#include "tag/format/TagLayout.h"

#include <optional>
#include <string>
#include <string_view>

class TID3v2;

namespace ID3v2 {

// The frames' data to be written, each in its own encoding: the fields as
// stored, the track number in decimal (none for 0), the comment behind
// "eng" and an empty description. An empty field gives no data.
TagInfo SlotsFor(const TID3v2& tag);

// One frame: id, big-endian size, two zero flag bytes and the data.
std::string EncodeFrame(std::string_view id, const std::string& data);

// The whole tag: header and one frame for each text that is not empty, in
// slot order, no padding. None when the frames would not fit the header's
// size field.
std::optional<std::string> BuildTag(const TID3v2& tag);

}  // namespace ID3v2
