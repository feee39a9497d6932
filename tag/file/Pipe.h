// A pipe, its two ends closed when they go: the copy's way between two
// files through the kernel, and the tests' way to hear a program.
#pragma once

#include "tag/file/FileHandle.h"

#include <optional>

namespace ID3v2 {

struct Pipe {
    FileHandle read;
    FileHandle write;
};

// A new pipe, both ends closed on exec; none when the system has none left.
std::optional<Pipe> MakePipe();

}  // namespace ID3v2
