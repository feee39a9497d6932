// Where a file holds data and where it has holes (SEEK_DATA, SEEK_HOLE), so
// that a copy skips the holes and a save counts only what it must write.
#pragma once

#include "tag/file/Failure.h"

#include <cstdint>
#include <optional>

namespace ID3v2 {

struct DataRun {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// The first run of data of fd at or after at, cut off at end; a run that
// starts at end when nothing but holes is left. A file system that keeps no
// map of its holes gives all of it as data. None when fd cannot be asked,
// or holds fewer than end bytes (another program cut it short); *why, when
// given, tells which.
std::optional<DataRun> NextDataRun(int fd, std::int64_t at, std::int64_t end, Failure* why = nullptr);

// How many of the length bytes of fd from offset on are data.
std::optional<std::int64_t> DataBytes(int fd, std::int64_t offset, std::int64_t length, Failure* why = nullptr);

}  // namespace ID3v2
