// Building the bytes of an ID3v2.3 tag from the fields of a tag object and
// what a save keeps of the old tag.
#pragma once

#include "tag/OldTag.h"
#include "tag/TagPieces.h"
#include "tag/format/TagLayout.h"
#include "tag/format/V23Frame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TID3v2;

namespace ID3v2 {

// The frames' data to be written, each in its own encoding: the fields as
// stored, the comment behind "eng" and an empty description, the track
// number in decimal (none for 0) with "/" and its total: the one the object
// was given, or else the old tag's. An empty field gives no data.
FramesToWrite SlotsFor(const TID3v2& tag, const OldTag& old = {});

// The whole tag: header, one frame for each text that is not empty, in slot
// order, the old tag's parts of the year behind the year's frame, then the
// old tag's kept frames; no padding. None when the frames would not fit
// the header's size field, as their sizes tell.
std::optional<TagPieces> BuildTag(const TID3v2& tag, OldTag old);

// The bytes of the tag that holds the object's fields alone.
std::optional<std::string> BuildTag(const TID3v2& tag);

}  // namespace ID3v2
