// The frames of a version-4 tag as version-3 frames: the size as a plain
// number, the flags in their version-3 places, the frame's own
// unsynchronisation and data length indicator undone, and texts in the
// encodings version 3 lacks written again (tag/format/TextReencoding.h).
// The sub-frames of CHAP and CTOC (tag/format/ChapterFrames.h) go by the
// same rules, one level of nesting deep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ID3v2 {

// A frame's data with its unsynchronisation undone and what the flags put
// in front of its payload taken off: the group byte, kept apart (empty for
// none), and the data length indicator, which goes.
struct UnpackedFrame {
    std::string group;
    std::string payload;
};

// None for a frame whose payload cannot be read (compressed, encrypted) or
// whose data is too short for what its flags announce. The payload is data
// itself, undone where it lies, so that a large frame is held once.
std::optional<UnpackedFrame> UnpackV24(std::uint8_t format, std::string data, bool tagUnsynchronised);

// The version-3 frame, header and data, that the version-4 one becomes.
// None for a frame that is left out: one to be discarded when the tag
// changes, SEEK and ASPI (they point into the old layout), a frame that
// Version3Data leaves out, a chapter frame whose head its data does not
// hold or a sub-frame of which does not fit, and one whose chapter frames
// nest more than one level deep. A sub-frame is left out by the same
// rules, and so is one whose id is no frame id. The frame is built in the
// payload's own buffer: with room for kFrameHeaderSize and a group byte
// more than it holds, and for texts that grow, a large frame is not copied.
std::optional<std::string> V23FrameOf(std::string_view id, std::uint8_t status, UnpackedFrame frame);

}  // namespace ID3v2
