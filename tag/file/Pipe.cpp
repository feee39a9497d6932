/*
 * Hands both new descriptors straight to owning handles, so neither end can leak.
 */
#include "tag/file/Pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace ID3v2 {

std::optional<Pipe> MakePipe()
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    return Pipe{FileHandle(ends[0]), FileHandle(ends[1])};
}

}  // namespace ID3v2
