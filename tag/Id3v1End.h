// Where the audio of a file ends: before the ID3v1 tag that ends the file,
// if it has one.
#pragma once

#include "tag/file/Failure.h"
#include "tag/format/TagLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

// The ID3v1 tag of an open file whose header ReadHeader read into header:
// its last 128 bytes, where they begin with "TAG" and lie wholly behind the
// ID3v2 tag. A file whose ID3v2 tag claims more than the file holds has
// none: all of it is audio. found is left empty for none. False, with
// *why when given, when the read fails. head: the file's first bytes where
// they were read already; where they reach its end, nothing is read again.
bool ReadId3v1(int fd, const TagHeader& header, std::string& found, Failure* why = nullptr,
               std::string_view head = {});

// Where the audio ends: at the file's end, or where the ID3v1 tag that
// ReadId3v1 found begins.
std::int64_t AudioEnd(const TagHeader& header, const std::string& id3v1);

}  // namespace ID3v2
