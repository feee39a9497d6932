/*
 * Answers questions about files and folders through POSIX calls and sorts names with a Qt
 * collator. ReadFolder has KindOf divide a folder's entries into subfolders and files, then passes
 * both lists to SortNames. SortNames and NameLess take their collator from the same function and
 * compare displayed names, so they agree on the order.
 */
#include "app/disk/FileSystem.h"

#include "app/disk/Paths.h"

#include <QCollator>
#include <QLocale>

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

enum class EntryKind { kFolder, kFile, kOther };

// Most file systems tell an entry's kind in the entry itself; only links and
// entries of unknown kind need a look at what they are (links counted as
// what they lead to).
EntryKind KindOf(int folder, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return EntryKind::kFolder;
    if (entry.d_type == DT_REG)
        return EntryKind::kFile;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return EntryKind::kOther;
    struct stat status {};
    // The name is looked up relative to the open folder, and the flags of 0 follow links. A link
    // that leads nowhere fails here and becomes kOther, which ReadFolder leaves out.
    if (fstatat(folder, entry.d_name, &status, 0) != 0)
        return EntryKind::kOther;
    if (S_ISDIR(status.st_mode))
        return EntryKind::kFolder;
    return S_ISREG(status.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

// Names compare as the user's language sorts them ("É" beside "E", not
// after "z"), letter case aside.
QCollator NameCollator()
{
    // Without a language (the C locale) Qt's collator compares code points,
    // letter case and all; Unicode's default order, which is English's,
    // serves such a user instead.
    const QLocale language;
    QCollator collator(language.language() == QLocale::C ? QLocale(QLocale::English) : language);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

std::string CurrentFolder()
{
    // The buffer doubles while getcwd reports ERANGE: a path of 300 bytes fails at 256 and fits at
    // 512. Other errors, such as a current folder that has been deleted, end the loop.
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE)
            return "/";
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool FileExists(const std::string& path)
{
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsReadOnly(const std::string& path)
{
    struct stat status {};
    // Looks at the mode bit alone, so neither the user running the program nor a read-only mount
    // plays a part.
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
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
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared each time round because KindOf may have set it for the entry before.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                error = errno;
                return std::nullopt;
            }
            break;
        }
        // Copied because the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.')
            continue;
        switch (KindOf(dirfd(dir.get()), *entry)) {
        case EntryKind::kFolder:
            contents.subfolders.push_back(name);
            break;
        case EntryKind::kFile:
            contents.files.push_back(name);
            break;
        case EntryKind::kOther:
            break;
        }
    }
    SortNames(contents.subfolders);
    SortNames(contents.files);
    return contents;
}

bool NameLess(const std::string& a, const std::string& b)
{
    const int order = NameCollator().compare(PathForDisplay(a), PathForDisplay(b));
    if (order != 0)
        return order < 0;
    // The collator counts "a.mp3" and "A.mp3" as equal, so the bytes decide: 'A' (65) comes before
    // 'a' (97). Only identical names are then neither less nor greater.
    return a < b;
}

void SortNames(std::vector<std::string>& names)
{
    const QCollator collator = NameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names)
        keys.push_back(collator.sortKey(PathForDisplay(name)));
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions are sorted rather than names, so keys and names stay matched by index: "b", "a",
    // "C" gives the order 1, 0, 2. The names may be moved only afterwards, as the comparison reads
    // them to break ties.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}
