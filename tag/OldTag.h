// What a save takes over from the tag that the file holds when the save
// runs: every frame but those the seven fields replace, as version-3
// frames, and the total of the old track number.
//
// Dropped, in every version: the frames of the title, artist, album, track,
// year and genre, every comment frame without a description, a recording
// date (TDRC) whose year is not the year written, a release date (TDRL)
// where the year shown was read from it and is not the year written, a
// day and time (TDAT, TIME) unless the file's TYER holds the year written,
// and frames that version 3 cannot hold or that a change of the tag must
// discard ("tag alter preservation"). Version-2 frames take their
// version-3 ids (tag/format/V22Frames.h); version-4 frames become
// version-3 ones (tag/format/V24Frames.h), their people lists (TIPL, TMCL)
// one IPLS where the first of them stood, and an original release date
// (TDOR) gets its year in a TORY in front of it. Version-3 frames stay byte
// for byte, once the tag's unsynchronisation is undone, and so does the
// data of a version-2 frame behind its first bytes, and of a version-4
// frame whose header alone changes: they are kept as stretches of the old
// tag, copied when the new file is written, never read whole.
#pragma once

#include "tag/TagPieces.h"
#include "tag/format/TagLayout.h"

#include "tag/file/Failure.h"

#include <optional>
#include <string>

namespace ID3v2 {

struct OldTag {
    // Version-3 frames, header and data, back to back in the old tag's order.
    TagPieces keptFrames;
    // The TDAT and TIME frames that go behind the year's frame: the day and
    // time of a version-4 recording date kept for the year written.
    std::string yearParts;
    // The digits after the "/" of the old track frame, as they stand;
    // empty for none.
    std::string trackTotal;
};

// The old tag of an open file, whose header ReadHeader read into header.
// Only the frames the reading walk reaches whole are kept: none after a
// broken frame or in the padding, none that runs past the tag's end or the
// file's. yearWritten is the year the save writes, empty for none. None,
// with *why, when a read fails: the frames behind it would be lost.
std::optional<OldTag> ReadOldTag(int fd, const TagHeader& header, const std::string& yearWritten, Failure* why);

}  // namespace ID3v2
