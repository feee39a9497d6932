// Starting another program and waiting for it: the peers the interop tests
// run, the benchmark's own child modes, the fault runner.
#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct RunResult {
    int exitCode = -1;  // -1: not started, or ended by a signal
    std::string out;
    std::string err;
    struct rusage usage {};  // the child's own resource usage
};

// The program's full path when PATH has it.
std::optional<std::string> FindProgram(const std::string& name);

// Runs argv[0] (searched on PATH) with standard input from /dev/null, the
// given NAME=VALUE settings in place of ours of the same names, and collects
// both outputs.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// This program's own path, to start it again in another mode.
std::string SelfPath();

}  // namespace fixtures
