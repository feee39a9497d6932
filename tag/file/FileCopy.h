// Streams the tail of one file into another without holding it in memory.
#pragma once

#include "tag/file/Failure.h"

#include <cstdint>
#include <functional>

namespace ID3v2 {

// Copies length bytes of in from offset on to the current position of out,
// which is outPosition, so that out ends right behind them. Holes of in
// (SEEK_DATA, SEEK_HOLE) stay holes in out. Where a run of data starts on
// a block boundary of in and goes to one of out, copy_file_range copies it
// (and may share the blocks); elsewhere, where it can share none and is
// slower, a pipe between the two files does. Where
// the kernel can do neither, a fixed 1 MiB buffer does. Every 8 MiB the
// disk is asked to start writing out, so a sync afterwards waits less, and
// goOn, when given, is asked whether to go on at all. False when any call
// fails, in holds fewer bytes than that, or goOn says no; *why, when given,
// then tells which (its path is the caller's).
bool CopyRange(int in, std::int64_t offset, std::int64_t length, int out, std::int64_t outPosition,
               Failure* why = nullptr, const std::function<bool()>& goOn = {});

}  // namespace ID3v2
