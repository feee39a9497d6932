// Walking the frames of a file's tag, one frame header after another, as
// reading and a save both do, so that both reach exactly the same frames.
#pragma once

#include "tag/ResynchronisingReader.h"
#include "tag/TagRegionReader.h"
#include "tag/format/TagLayout.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ID3v2 {

// The tag's bytes as its frames are laid out in them: as they stand, or,
// for a version-2 or 3 tag that is unsynchronised as a whole, as they are
// once resynchronised. Positions count from the start of the file either
// way, and a resynchronised source reads forward only.
class FrameSource {
public:
    // head: the file's first bytes where they were read already.
    FrameSource(int fd, std::int64_t end, bool resynchronise, std::string_view head = {});

    std::size_t Read(std::int64_t offset, char* out, std::size_t size);

    // Whether the file ended before the tag did: it is shorter than when it
    // was measured. Resynchronised, the bytes may also end with the tag.
    bool FileEnded(std::size_t got, std::size_t wanted) const;

    // Whether the bytes run at least to the position, where a resynchronised
    // source can tell it only by reading on to there; a plain one says yes,
    // its positions being the file's own.
    bool Reaches(std::int64_t position);

    // The error number of a read that failed, as the file system gave it;
    // 0 while none did. A failed read reads as the end of the bytes.
    int Error() const { return error_; }

private:
    TagRegionReader plain_;
    ResynchronisingReader resynchronising_;
    bool resynchronise_;
    int error_ = 0;
};

// One frame as its header describes it. Its data runs from dataStart to
// dataEnd in the source's positions; dataEnd may lie past the tag's end.
struct FrameHeader {
    std::string_view id;        // three characters in version 2, four after
    std::uint8_t status = 0;    // the first flag byte; none in version 2
    std::uint8_t format = 0;    // the second
    std::int64_t dataStart = 0;
    std::int64_t dataEnd = 0;
};

// Calls visit for each frame of the tag in the order the tag holds them,
// using Version, Flags, SizeBytes and FileSize as ReadHeader left them.
// The walk ends at the end of the frames, at a frame id that does not begin
// with an upper-case letter (padding), at a frame header that the tag does
// not hold whole, or when visit gives false; it never reads behind the tag.
// A tag that claims more than the file holds, or that the program cannot
// read (version 2 compression, an unknown version), has no frames. False,
// with errno set, when a read failed: the walk then ended early.
// head: the file's first bytes where they were read already, which are not
// read again.
bool ForEachFrame(int fd, const TagHeader& tag, const std::function<bool(const FrameHeader&, FrameSource&)>& visit,
                  std::string_view head = {});

}  // namespace ID3v2
