// The room a file system has left for this user.
#pragma once

#include <cstdint>
#include <optional>

namespace ID3v2 {

// The bytes the file system of fd still gives an ordinary user (the blocks
// kept for root not counted). None when it cannot be asked, or when it
// gives no figures at all, as some file systems through FUSE do.
std::optional<std::int64_t> FreeBytesForUser(int fd);

}  // namespace ID3v2
