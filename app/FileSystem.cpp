/*
 * Reads the current folder, file status and folder contents straight through POSIX calls.
 * ReadFolder sorts what it finds into subfolders and regular files, each ordered by NameLess, and
 * reports a failure as no value with the errno in error. Names stay raw bytes; they are converted
 * for comparison only.
 */
#include "app/FileSystem.h"

#include "app/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace

std::string CurrentFolder()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE)
            return "/";
        // The buffer doubles, 256 to 512 and on, until the path and its zero byte fit.
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool FileExists(const std::string& path)
{
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<FolderContents> ReadFolder(const std::string& folder, int& error)
{
    DirHandle dir(opendir(folder.c_str()));
    if (!dir) {
        error = errno;
        return std::nullopt;
    }
    FolderContents contents;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                error = errno;
                return std::nullopt;
            }
            break;
        }
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.')
            continue;
        struct stat status {};
        // Flags of 0 follow symbolic links, so a link to a folder counts as a folder and a
        // dangling link is skipped.
        if (fstatat(dirfd(dir.get()), entry->d_name, &status, 0) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            contents.subfolders.push_back(name);
        else if (S_ISREG(status.st_mode))
            contents.files.push_back(name);
    }
    std::sort(contents.subfolders.begin(), contents.subfolders.end(), NameLess);
    std::sort(contents.files.begin(), contents.files.end(), NameLess);
    return contents;
}

bool NameLess(const std::string& a, const std::string& b)
{
    const int order = PathForDisplay(a).compare(PathForDisplay(b), Qt::CaseInsensitive);
    if (order != 0)
        return order < 0;
    // Names equal but for case still get a fixed order: "A.mp3" before "a.mp3".
    return a < b;
}
