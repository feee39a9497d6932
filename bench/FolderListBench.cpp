#include "FolderListBench.h"

#include "Timing.h"

#include "app/controls/FileList.h"
#include "app/disk/FileSystem.h"

#include <QApplication>
#include <QCollator>
#include <QFile>
#include <QLocale>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace bench {

namespace {

constexpr int kMp3Files = 10000;
constexpr int kOtherFiles = 1000;
constexpr int kRepetitions = 9;
constexpr double kTarget = 3.0;
constexpr int kRowHeight = 20;

void Touch(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

// Names as a music folder has them, in no order the file system keeps,
// mixed case in the extension now and then.
void MakeFolder(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    char name[64];
    for (int i = 0; i < kMp3Files; ++i) {
        std::snprintf(name, sizeof name, "/%02d - Artist %d - Song %d.%s", i % 20 + 1, i * 7919 % 10007, i,
                      i % 10 == 0 ? "MP3" : "mp3");
        Touch(folder + name);
    }
    static const char* const others[] = {"jpg", "txt", "m3u", "flac", "cue"};
    for (int i = 0; i < kOtherFiles; ++i) {
        std::snprintf(name, sizeof name, "/Extra %d.%s", i * 131 % 1009, others[i % 5]);
        Touch(folder + name);
    }
}

// Every entry's name, sorted as the user's language sorts names: the least
// that a list in that order can cost. The sort is the collator's own work
// (a key a name, then the keys compared), which no list in the user's order
// can do without.
std::size_t SortedReaddir(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::vector<QString> names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '\0')
            names.push_back(QFile::decodeName(entry->d_name));
    ::closedir(dir);
    // As the window sorts: English's order where the locale names no language.
    const QLocale language;
    QCollator collator(language.language() == QLocale::C ? QLocale(QLocale::English) : language);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    std::sort(keys.begin(), keys.end(), [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
        return a.compare(b) < 0;
    });
    return keys.size();
}

}  // namespace

void RunFolderListBench(const std::string& workFolder)
{
    const std::string folder = workFolder + "/folder";
    MakeFolder(folder);

    int argc = 1;
    char name[] = "lumbrel_bench";
    char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);

    std::printf("\nFolder listing: the window's file list (ReadFolder, then TFileList::SetFolder) filled with a folder of\n"
                "%d MP3 files and %d other files, into an empty list, median of %d runs\n",
                kMp3Files, kOtherFiles, kRepetitions);
    int listed = 0;
    double longest = 0;
    const Pair times = TimeAgainstFloor(
        kRepetitions,
        std::function<double()>([&] {
            TFileList list(kRowHeight, nullptr);
            const double took = Seconds([&] {
                int error = 0;
                list.SetFolder(folder, ReadFolder(folder, error).value_or(FolderContents{}).files);
            });
            longest = std::max(longest, took);
            listed = list.count();
            return took;
        }),
        std::function<double()>([&] { return Seconds([&] { SortedReaddir(folder); }); }));
    PrintRatio("SetFolder", "readdir, the names sorted by the collator", times, kTarget);
    std::printf("  rows listed: %d of %d MP3 files; the event loop waits at most %.1f ms for one fill\n",
                listed, kMp3Files, longest * 1e3);
}

}  // namespace bench
