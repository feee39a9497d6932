// Reading the frames of a version-3 tag into a TagInfo, and cleaning up the
// texts of the track and genre frames.
#pragma once

#include "tag/TagLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ID3v2 {

// How many bytes of each frame's data are read and kept.
constexpr std::size_t kFrameBufferSize = 250;

// Walks the frames from offset 10 of an open file and fills FrameText, using
// SizeBytes and FileSize as ReadHeader left them. The walk ends at the tag's
// end, at the end of the file, at a frame id that does not begin with an
// upper-case letter (padding), or at a frame whose first bytes are missing.
void WalkFrames(int fd, TagInfo& info);

// The same, opening the named file for reading as LoadHeader does.
void LoadFrames(const std::string& fileName, TagInfo& info);

// Puts the text into the slot whose id equals the given one; unknown ids
// change nothing.
void StoreFrame(const std::string& id, const std::string& text, TagInfo& info);

// The number before the first "/" of a "TRCK" text; 0 when there is none.
std::int32_t ParseTrack(const std::string& text);

// A "TCON" text without the genre references in parentheses before its name.
std::string ParseGenre(const std::string& text);

}  // namespace ID3v2
