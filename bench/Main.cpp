// The benchmark command: each figure beside its floor, measured in the same
// run, and their ratio; "--read", "--rewrite", "--folder-list" or
// "--key-under-churn" runs that figure alone.
// With a mode argument of its own child processes it is one of them instead,
// run to be counted or measured from outside. "--big-tag" runs the saves of
// large tags alone ("--rewrite" runs them too).
#include "BigTagBench.h"
#include "FolderListBench.h"
#include "KeyUnderChurnBench.h"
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
    const bool rewriteOnly = mode == "--rewrite";
    const bool churnOnly = mode == "--key-under-churn";
    const bool bigTagOnly = mode == "--big-tag";
    if (!mode.empty() && !folderListOnly && !readOnly && !rewriteOnly && !churnOnly && !bigTagOnly) {
        std::fprintf(stderr, "usage: %s [--read | --rewrite | --big-tag | --folder-list | --key-under-churn]\n", argv[0]);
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
    if (mode.empty() || readOnly)
        bench::RunReadBench(work);
    if (mode.empty() || rewriteOnly)
        bench::RunRewriteBench(work);
    if (mode.empty() || rewriteOnly || bigTagOnly)
        bench::RunBigTagBench(work);
    if (mode.empty() || folderListOnly)
        bench::RunFolderListBench(work);
    if (mode.empty() || churnOnly)
        bench::RunKeyUnderChurnBench(work);
    return 0;
}
