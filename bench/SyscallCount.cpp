/*
 * Runs this program under strace, parses the summary table into counts by name, and takes a
 * second, idle run away from the first so that start-up drops out. PerItem and Describe then turn
 * the difference into a short line of text. BytesReadSoFar is separate: it asks the kernel about
 * the calling process itself.
 */
#include "SyscallCount.h"

#include "ChildProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

// The table of "strace -c": "% time  seconds  usecs/call  calls  [errors]
// syscall", then a "total" line.
std::optional<SyscallCounts> Strace(const std::vector<std::string>& args)
{
    char logName[] = "/tmp/lumbrel-strace-XXXXXX";
    // Creates the file under a name of its own; strace then writes to it by that name, so the
    // descriptor is not needed.
    const int log = ::mkstemp(logName);
    if (log < 0)
        return std::nullopt;
    ::close(log);
    std::vector<std::string> argv = {"strace", "-f", "-c", "-o", logName, fixtures::SelfPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    const bool ran = fixtures::Run(argv).exitCode == 0;
    std::ifstream in(logName);
    std::string line;
    SyscallCounts counts;
    bool rows = false;
    while (ran && std::getline(in, line)) {
        // The column headings stand above the first dashed line and are passed over; a later
        // dashed line is skipped in the same way.
        if (line.rfind("------", 0) == 0) {
            rows = true;
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (!rows || words.size() < 5)
            continue;
        // The errors column may be absent, so the name is taken from the end of the row: "12.50
        // 0.0001 2 40 3 openat" gives openat 40.
        const double calls = std::atof(words[3].c_str());
        if (words.back() == "total")
            counts.total = calls;
        else
            counts.calls[words.back()] = calls;
    }
    std::remove(logName);
    if (!ran || counts.total == 0)
        return std::nullopt;
    return counts;
}

}  // namespace

std::optional<SyscallCounts> CountSyscalls(const std::vector<std::string>& args,
                                           const std::vector<std::string>& baseline)
{
    auto work = Strace(args);
    const auto idle = Strace(baseline);
    if (!work || !idle)
        return std::nullopt;
    // A name found only in the baseline is entered with a negative count. With 40003 closes
    // against 3, 40000 remain.
    for (const auto& [name, calls] : idle->calls)
        work->calls[name] -= calls;
    work->total -= idle->total;
    for (auto it = work->calls.begin(); it != work->calls.end();)
        it = it->second == 0 ? work->calls.erase(it) : std::next(it);
    return work;
}

// n must not be 0.
SyscallCounts PerItem(const SyscallCounts& counts, double n)
{
    SyscallCounts each;
    for (const auto& [name, calls] : counts.calls)
        each.calls[name] = calls / n;
    each.total = counts.total / n;
    return each;
}

// Two significant digits are shown, so 2.0 prints as 2. Negative counts fall under the limit as
// well and are left out.
std::string Describe(const SyscallCounts& counts)
{
    std::string text;
    char item[64];
    for (const auto& [name, calls] : counts.calls) {
        // The allocator's occasional brk or mmap is not the work's.
        if (calls < 0.01)
            continue;
        std::snprintf(item, sizeof item, "%s%s %.2g", text.empty() ? "" : ", ", name.c_str(), calls);
        text += item;
    }
    return text;
}

std::uint64_t BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    // Reached when the file cannot be opened or has no such line.
    return 0;
}

}  // namespace bench
