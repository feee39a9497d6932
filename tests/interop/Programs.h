// Running the independent tag readers and writers: always as programs of
// their own, so that what they report is their verdict and none of their
// code becomes ours.
#pragma once

#include "ChildProcess.h"

#include <string>

namespace interop {

using fixtures::FindProgram;
using fixtures::Run;
using fixtures::RunResult;

// Debian's own interpreter: the python3-mutagen and eyed3 packages install
// their modules for it, and a python3 earlier on PATH (a virtual
// environment, pyenv) would not see them.
inline const std::string kPython = "/usr/bin/python3";

// True when the Debian python can import the module.
inline bool PythonHas(const std::string& module)
{
    return Run({kPython, "-c", "import " + module}).exitCode == 0;
}

}  // namespace interop
