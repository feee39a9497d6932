/*
 * Descriptor 7 gives "/proc/self/fd/7"; the number is not checked.
 */
#include "tag/file/DescriptorPath.h"

namespace ID3v2 {

std::string DescriptorPath(int fd)
{
    return std::string(kOwnDescriptors) + "/" + std::to_string(fd);
}

}  // namespace ID3v2
