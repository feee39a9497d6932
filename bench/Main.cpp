// The benchmark command: each figure beside its floor, measured in the same
// run, and their ratio; "--read" or "--folder-list" runs that figure alone.
// With a mode argument of its own child processes it is one of them instead,
// run to be counted or measured from outside.
#include "FolderListBench.h"
#include "ReadBench.h"
#include "RewriteBench.h"

#include "TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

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

    // A folder of its own under TMPDIR (or /tmp), removed at the end.
    std::optional<fixtures::TempFolder> folder;
    try {
        folder.emplace();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot make a work folder: %s\n", error.what());
        return 1;
    }
    const std::string work = folder->Path("");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!folderListOnly)
        bench::RunReadBench(work);
    if (!folderListOnly && !readOnly)
        bench::RunRewriteBench(work);
    if (!readOnly)
        bench::RunFolderListBench(work);
    return 0;
}
