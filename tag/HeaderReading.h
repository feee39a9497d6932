// Reading the ten bytes of the tag header at the start of an open file: all
// that replacing a file's tag needs to know of the old one before it copies.
#pragma once

#include "tag/file/Failure.h"
#include "tag/format/TagLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ID3v2 {

// Reads the header bytes at offset 0 of an open file, whose size the caller
// measured when it opened it; true when all ten bytes were there. Else *why,
// when given, tells whether the read failed or the file is too short; its
// path is the caller's to fill.
bool ReadHeader(int fd, std::int64_t fileSize, TagHeader& header, Failure* why = nullptr);

// As ReadHeader, reading in the same call as many of the file's first bytes
// as head has room for, so that the first frames need no read of their
// own; *length tells how many of them it holds.
bool ReadHeaderWithHead(int fd, std::int64_t fileSize, std::span<char> head, std::size_t* length, TagHeader& header,
                        Failure* why = nullptr);

}  // namespace ID3v2
