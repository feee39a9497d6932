#include "tag/file/FileStart.h"

#include "tag/file/FileContent.h"
#include "tag/file/FileHandle.h"

#include <algorithm>

namespace ID3v2 {

std::optional<FileStart> StartOf(int fd, std::int64_t length)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    const std::int64_t read = std::min<std::int64_t>(length, info.st_size);
    const auto digest = DigestOf(fd, 0, read);
    if (!digest)
        return std::nullopt;
    return FileStart{read, *digest};
}

bool StillStartsSo(int folder, const std::string& name, const struct stat& file, const FileStart& start)
{
    // A fresh open: a FUSE file system drops the pages it kept for the file
    // on an open, so what is read is what the file holds now.
    struct stat now {};
    const FileHandle again = OpenRegularFileAt(folder, name, false, &now);
    if (!again || !SameFile(now, file))
        return false;
    const auto seen = StartOf(again.Get(), start.length);
    return seen && seen->length == start.length && seen->digest == start.digest;
}

}  // namespace ID3v2
