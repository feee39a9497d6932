// Counting what reading costs the kernel: the system calls of a child run
// of this program, counted by strace, and the bytes our own reads return.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Calls by name, and their total.
struct SyscallCounts {
    std::map<std::string, double> calls;
    double total = 0;
};

// The system calls of "this program args...", less those of "this program
// baseline...", which does the same start-up and no work: what the work
// alone costs. None when strace is missing or fails.
std::optional<SyscallCounts> CountSyscalls(const std::vector<std::string>& args,
                                           const std::vector<std::string>& baseline);

// Each count divided by n.
SyscallCounts PerItem(const SyscallCounts& counts, double n);

// "close 1, openat 1, pread64 2, ...", by name, leaving out calls made
// less than once in a hundred items.
std::string Describe(const SyscallCounts& counts);

// The bytes that this process's read calls have returned so far (rchar of
// /proc/self/io).
std::uint64_t BytesReadSoFar();

}  // namespace bench
