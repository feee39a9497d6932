/*
 * Starts a program with posix_spawnp, waits for that one child and gives its exit code with the
 * resource usage that wait4 filled in.
 */
#include "Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace bench {

Finished RunProgram(const std::vector<std::string>& argv)
{
    Finished finished;
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    // posix_spawnp finds the end of the arguments by this null.
    argp.push_back(nullptr);
    pid_t child = -1;
    if (argv.empty() || ::posix_spawnp(&child, argp[0], nullptr, nullptr, argp.data(), environ) != 0)
        return finished;
    int status = 0;
    pid_t waited = -1;
    // A signal may interrupt the wait, which is then taken up again.
    do
        waited = ::wait4(child, &status, 0, &finished.usage);
    while (waited < 0 && errno == EINTR);
    if (waited == child && WIFEXITED(status))
        finished.exitCode = WEXITSTATUS(status);
    return finished;
}

std::string SelfPath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no closing zero, so its result bounds the text.
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace bench
