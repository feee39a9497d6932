// Reads the small pieces of a tag (frame headers and the first bytes of each
// frame's data) through one fixed buffer, so that a tag of many frames costs a
// few reads rather than one per field. The buffer is filled only up to a
// limit, the tag's end, so the audio behind the tag is never read ahead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ID3v2 {

class TagRegionReader {
public:
    static constexpr std::size_t kBufferSize = 4096;

    // head: the file's first bytes where they were read already; those up
    // to the limit serve as the first buffer.
    TagRegionReader(int fd, std::int64_t limit, std::string_view head = {});

    // Copies up to size bytes at offset into out and gives how many there
    // were: fewer at the limit or at the end of the file. Nothing behind the
    // limit is ever read.
    std::optional<std::size_t> Read(std::int64_t offset, char* out, std::size_t size);

private:
    int fd_;
    std::int64_t limit_;
    std::array<char, kBufferSize> buffer_{};
    std::int64_t bufferOffset_ = 0;
    std::size_t bufferLength_ = 0;
};

}  // namespace ID3v2
