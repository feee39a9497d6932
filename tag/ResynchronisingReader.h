// Reading an unsynchronised stretch of a tag straight from the file, as the
// bytes it holds once resynchronised (see tag/format/Unsynchronisation.h).
#pragma once

#include "tag/TagRegionReader.h"
#include "tag/format/Unsynchronisation.h"

#include <cstdint>
#include <optional>

namespace ID3v2 {

// Reads a stretch of a file, from start to end, as the bytes it holds once
// resynchronised. Offsets count in those bytes, from start on, and go
// forward only: a version-3 tag of this kind has to be read from its
// beginning to know where anything inside it is.
class ResynchronisingReader {
public:
    ResynchronisingReader(int fd, std::int64_t start, std::int64_t end);

    // Up to size bytes at the offset: fewer at the end; none for an offset
    // behind one already passed, or a failed read.
    std::optional<std::size_t> Read(std::int64_t offset, char* out, std::size_t size);

    // Whether a read met the end of the file before the end of the stretch.
    bool FileEnded() const { return fileEnded_; }

    // Whether the resynchronised bytes run at least to the offset: reads on
    // to it, passing over what lies between.
    bool Reaches(std::int64_t offset);

private:
    TagRegionReader raw_;
    std::int64_t end_;
    std::int64_t rawPosition_;
    std::int64_t position_;
    Resynchroniser rule_;
    bool fileEnded_ = false;
};

}  // namespace ID3v2
