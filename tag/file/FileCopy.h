// Streams the tail of one file into another without holding it in memory.
#pragma once

#include <cstdint>
#include <optional>

namespace ID3v2 {

// Copies every byte of in from offset on to the current position of out,
// which is outPosition, and gives how many were copied. Where that position
// falls on a block boundary copy_file_range copies (and may share the
// blocks); elsewhere, where it is slower, a pipe between the two files does.
// Where the kernel can do neither, a fixed 1 MiB buffer does.
std::optional<std::int64_t> CopyToEnd(int in, std::int64_t offset, int out, std::int64_t outPosition);

}  // namespace ID3v2
