// Starting another program, or this one in another mode, and waiting for it.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

namespace bench {

struct Finished {
    int exitCode = -1;  // -1: not started, or ended by a signal
    struct rusage usage {};
};

// Runs argv[0] (searched on PATH) with our standard input and outputs, and
// gives its exit code and its own resource usage.
Finished RunProgram(const std::vector<std::string>& argv);

// This program's own path, to start it again in a child mode.
std::string SelfPath();

}  // namespace bench
