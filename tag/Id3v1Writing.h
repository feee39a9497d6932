// The ID3v1 tag that a save writes in place of the one that ends the file,
// so that readers of either tag find the fields saved.
#pragma once

#include "tag/format/TagLayout.h"

#include <string>

class TID3v2;

namespace ID3v2 {

// The new 128 bytes from the object's fields, given the open file being
// saved, its header as ReadHeader read it and its old ID3v1 tag: a text
// that Latin-1 cannot hold keeps its old bytes where the save writes it as
// the file's ID3v2 tag holds it (tag/format/Id3v1.h).
std::string Id3v1InStep(const TID3v2& tag, int fd, const TagHeader& oldHeader, const std::string& oldId3v1);

}  // namespace ID3v2
