// Starting another program and waiting for it: the peers the interop tests
// run, the benchmark's own child modes, the fault runner.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct RunResult {
    int exitCode = -1;  // -1: not started, or ended by a signal
    std::string out;    // what it wrote, when Run collected it
    std::string err;
    struct rusage usage {};  // the child's own resource usage
};

// The program's full path when PATH has it.
std::optional<std::string> FindProgram(const std::string& name);

// Runs argv[0] (searched on PATH) with standard input from /dev/null, the
// given NAME=VALUE settings in place of ours of the same names, and collects
// both outputs.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// A program started as Run starts it, but left to run, with our outputs as
// its own, while the caller acts; waited for at the latest when it goes.
class StartedProgram {
public:
    StartedProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Whether it was started and has not ended yet.
    bool Running() const;
    // Its exit code and usage; outputs are not collected.
    RunResult Wait();

private:
    pid_t child_ = -1;
};

// This program's own path, to start it again in another mode.
std::string SelfPath();

}  // namespace fixtures
