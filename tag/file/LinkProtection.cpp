#include "tag/file/LinkProtection.h"

#include "tag/file/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace ID3v2 {

namespace {

// Whether a name on the way is a link; where a folder may not be searched,
// what lies behind it cannot be told and counts as none.
bool HasALink(const std::string& path)
{
    for (std::size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/')
            continue;
        struct stat st {};
        if (::lstat(path.substr(0, end).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return true;
    }
    return false;
}

}  // namespace

bool RefusedForALink(const std::string& path)
{
    const FileHandle direct(::openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC));
    if (direct || errno != EACCES)
        return false;
    // A path without a link resolves to the same refusal: realpath takes
    // ".." by its text, which may pass a folder the kernel will not search.
    if (!HasALink(path))
        return false;
    // realpath reads links as any text and knows nothing of their
    // protection.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved && FileHandle(::openat(AT_FDCWD, resolved.get(), O_PATH | O_CLOEXEC));
}

}  // namespace ID3v2
