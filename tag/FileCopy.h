// Streams the tail of one file into another without holding it in memory.
#pragma once

#include <cstdint>
#include <optional>

namespace ID3v2 {

// Copies every byte of in from offset on to the current position of out and
// gives how many were copied. The kernel copies where it can; otherwise a
// fixed 1 MiB buffer does.
std::optional<std::int64_t> CopyToEnd(int in, std::int64_t offset, int out);

}  // namespace ID3v2
