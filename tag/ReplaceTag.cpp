#include "tag/ReplaceTag.h"

#include "tag/FileCopy.h"
#include "tag/FileHandle.h"
#include "tag/TagLayout.h"
#include "tag/TemporaryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

namespace ID3v2 {

namespace {

// The file a path finally names, links and "." or ".." resolved.
std::optional<std::string> RealPath(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable.
bool SyncFolder(const std::string& folder)
{
    const FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return false;
    // A few file systems cannot sync a folder at all; that is no failure.
    return ::fsync(dir.Get()) == 0 || errno == EINVAL;
}

// The rewritten file keeps its owner where we may keep it, and its
// permission bits, with only the owner's write bit added: the file is no
// longer read-only, and nobody gains access they did not have.
bool CarryOverOwnerAndMode(int fd, const struct stat& original)
{
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
    return ::fchmod(fd, (original.st_mode & 0777) | S_IWUSR) == 0;
}

bool ReplaceTagImpl(const std::string& fileName, const std::string* newTag)
{
    const auto target = RealPath(fileName);
    if (!target)
        return false;

    struct stat original {};
    const FileHandle file = OpenRegularFile(*target, &original);
    // Held until the end, so no cooperating program reads or writes the file
    // while it is copied.
    if (!file || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;

    TagInfo info;
    if (!ReadHeader(file.Get(), info))
        return false;
    const bool hasOldTag = HasMarker(info);
    if (!newTag && !hasOldTag)
        return false;
    // A tag that claims more than the file holds counts as none: the whole
    // file is kept.
    const std::int64_t audioStart = hasOldTag ? TotalTagSize(info) : 0;

    TemporaryFile temporary(*target + "~");
    if (!temporary.Create())
        return false;
    const std::int64_t tagLength = newTag ? static_cast<std::int64_t>(newTag->size()) : 0;
    if (newTag && !WriteAll(temporary.Get(), newTag->data(), newTag->size()))
        return false;
    const auto copied = CopyToEnd(file.Get(), audioStart, temporary.Get());
    if (!copied || *copied != info.FileSize - audioStart)
        return false;

    struct stat written {};
    if (::fstat(temporary.Get(), &written) != 0 || written.st_size != tagLength + *copied)
        return false;
    if (!CarryOverOwnerAndMode(temporary.Get(), original))
        return false;
    if (::fsync(temporary.Get()) != 0)
        return false;
    if (!temporary.CloseAndRenameTo(*target))
        return false;
    return SyncFolder(FolderOf(*target));
}

}  // namespace

bool ReplaceTag(const std::string& fileName, const std::string* newTag)
{
    try {
        return ReplaceTagImpl(fileName, newTag);
    } catch (...) {
        return false;
    }
}

}  // namespace ID3v2
