// Running the independent tag readers and writers: always as programs of
// their own, so that what they report is their verdict and none of their
// code becomes ours.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace interop {

// Debian's own interpreter: the python3-mutagen and eyed3 packages install
// their modules for it, and a python3 earlier on PATH (a virtual
// environment, pyenv) would not see them.
inline const std::string kPython = "/usr/bin/python3";

struct RunResult {
    int exitCode = -1;  // -1: not started, or ended by a signal
    std::string out;
    std::string err;
};

// The program's full path when PATH has it.
std::optional<std::string> FindProgram(const std::string& name);

// Runs argv[0] (searched on PATH) with standard input from /dev/null, the
// given NAME=VALUE settings added to our environment, and collects both
// outputs.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// True when the Debian python can import the module.
bool PythonHas(const std::string& module);

}  // namespace interop
