#include "tag/file/LinkProtection.h"

#include "tag/file/FileHandle.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace ID3v2 {

bool RefusedForALink(const std::string& path)
{
    const FileHandle direct(::openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC));
    if (direct || errno != EACCES)
        return false;
    // realpath reads links as any text and knows nothing of their
    // protection.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved && FileHandle(::openat(AT_FDCWD, resolved.get(), O_PATH | O_CLOEXEC));
}

}  // namespace ID3v2
