// What two files, or one file at two moments, hold: read back and compared,
// so that a change that left no trace in a file's times (a file system
// with a coarse clock, a write through a shared mapping) is seen.
#pragma once

#include "tag/file/Failure.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace ID3v2 {

// A digest (64-bit FNV-1a, over 8-byte words in four lanes) of length
// bytes of fd from offset; none when
// fewer can be read. Any one changed byte changes it; two changes that
// cancel out are about one chance in 2^64. When none, *why, if given, tells
// whether a read failed or the file was shorter (its path is the caller's).
std::optional<std::uint64_t> DigestOf(int fd, std::int64_t offset, std::int64_t length, Failure* why = nullptr);

// Whether a holds from aOffset exactly the length bytes b holds from
// bOffset. Read in small chunks, so the compare costs little beside the
// copy: both files are in the page cache after it. Only a's runs of data
// are read (DataRuns.h), and b's data where a has holes, which must be
// zeros: a sparse file's holes cost nothing. When not, *why, if given,
// tells whether a read failed or the bytes differ or end early.
bool SameBytes(int a, std::int64_t aOffset, int b, std::int64_t bOffset, std::int64_t length, Failure* why = nullptr);

// Whether fd holds exactly the bytes from offset, and then ends. When not,
// *why, if given, tells whether a read failed or the file changed.
bool EndsWith(int fd, std::int64_t offset, std::string_view bytes, Failure* why = nullptr);

}  // namespace ID3v2
