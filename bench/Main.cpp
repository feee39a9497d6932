// The benchmark command: each figure beside its floor, measured in the same
// run, and their ratio; "--read" or "--folder-list" runs that figure alone.
// With a mode argument of its own child processes it is one of them instead,
// run to be counted or measured from outside.
#include "FolderListBench.h"
#include "ReadBench.h"
#include "RewriteBench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A folder of its own under TMPDIR (or /tmp) that is removed at the end.
class WorkFolder {
public:
    WorkFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumbrel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--read-tags" && argc == 4)
        return bench::ReadTagsMode(argv[2], std::atoi(argv[3]));
    if (mode == "--floor-reads" && argc == 4)
        return bench::FloorReadsMode(argv[2], std::atoi(argv[3]));
    if (mode == "--write-tag" && argc == 3)
        return bench::WriteTagMode(argv[2]);
    const bool folderListOnly = mode == "--folder-list";
    const bool readOnly = mode == "--read";
    if (!mode.empty() && !folderListOnly && !readOnly) {
        std::fprintf(stderr, "usage: %s [--read | --folder-list]\n", argv[0]);
        return 2;
    }

    const WorkFolder work;
    if (work.Path().empty()) {
        std::fprintf(stderr, "cannot make a work folder\n");
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!folderListOnly)
        bench::RunReadBench(work.Path());
    if (!folderListOnly && !readOnly)
        bench::RunRewriteBench(work.Path());
    if (!readOnly)
        bench::RunFolderListBench(work.Path());
    return 0;
}
