// Streams the tail of one file into another without holding it in memory.
#pragma once

#include <cstdint>
#include <optional>

namespace ID3v2 {

// Copies every byte of in from offset on to the current position of out,
// which is outPosition, and gives how many were copied. Where that position
// falls on a block boundary the kernel copies (and may share the blocks);
// elsewhere, or where the kernel cannot, a fixed 1 MiB buffer does, since
// the kernel's copy to a position inside a block is several times slower.
std::optional<std::int64_t> CopyToEnd(int in, std::int64_t offset, int out, std::int64_t outPosition);

}  // namespace ID3v2
