/*
 * Starts programs with posix_spawn and collects how they ended. Run and StartedProgram share
 * SpawnArguments, Spawn and WaitFor; Run also reads the outputs through two pipes, in the order
 * spawn, close our write ends, drain, wait. A start that fails shows as a child of -1 and leaves
 * the exit code at -1.
 */
#include "ChildProcess.h"

#include "tag/file/FileHandle.h"
#include "tag/file/Pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace fixtures {

namespace {

using ID3v2::FileHandle;
using ID3v2::MakePipe;

// Reads both pipes to their end together, so that a program filling one
// never blocks while we wait on the other.
void Drain(FileHandle& out, FileHandle& err, RunResult& result)
{
    pollfd fds[2] = {{out.Get(), POLLIN, 0}, {err.Get(), POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Nonzero revents also covers a hangup without data, where read returns 0 and so ends
            // that pipe.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll skips negative descriptors, so the finished pipe drops out while the other
                // goes on.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // Without a further colon, find gives npos and min turns it into the end of the string.
        // With "/bin:" the second round starts at 5, equal to the size, and yields the empty last
        // entry.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        // An empty PATH entry means the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat st {};
        // Folders usually have the execute bit too, so access alone would accept a folder of that
        // name.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

// Our environment with the given NAME=VALUE settings in place of ours of
// the same names, and argv, as the zero-ended arrays that a spawn takes.
class SpawnArguments {
public:
    SpawnArguments(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
        : args_(argv), settings_(environment)
    {
        for (char** entry = environ; *entry; ++entry) {
            const std::string name = std::string(*entry).substr(0, std::strcspn(*entry, "="));
            bool overridden = false;
            // The "=" is part of the comparison, so a setting PATHS=x does not displace our PATH.
            for (const std::string& setting : environment)
                overridden = overridden || setting.compare(0, name.size() + 1, name + "=") == 0;
            if (!overridden)
                settings_.emplace_back(*entry);
        }
        // Pointers are taken only once both vectors are complete, because a later push_back could
        // move the strings they point to.
        for (std::string& arg : args_)
            argp_.push_back(arg.data());
        argp_.push_back(nullptr);
        for (std::string& setting : settings_)
            envp_.push_back(setting.data());
        envp_.push_back(nullptr);
    }

    bool Empty() const { return args_.empty(); }
    char* const* Argv() const { return argp_.data(); }
    char* const* Envp() const { return envp_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<std::string> settings_;
    // These point into args_ and settings_, so the strings must stay unchanged, and the object
    // alive, until the spawn has returned.
    std::vector<char*> argp_;
    std::vector<char*> envp_;
};

pid_t Spawn(const SpawnArguments& arguments, const posix_spawn_file_actions_t* actions)
{
    pid_t child = -1;
    // An empty argv has only the null pointer at index 0, so it is turned away before that is used
    // as a name.
    if (arguments.Empty() ||
        ::posix_spawnp(&child, arguments.Argv()[0], actions, nullptr, arguments.Argv(), arguments.Envp()) != 0)
        return -1;
    return child;
}

void WaitFor(pid_t child, RunResult& result)
{
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::wait4(child, &status, 0, &result.usage);
    while (waited < 0 && errno == EINTR);
    // A child ended by a signal has no exit code and keeps -1, though its usage is filled in.
    if (waited == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
}

}  // namespace

RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    RunResult result;
    auto out = MakePipe();
    auto err = MakePipe();
    if (!out || !err)
        return result;

    const SpawnArguments arguments(argv, environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out->write.Get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err->write.Get(), 2);
    const pid_t child = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // While we hold a write end open, the read end never reports its end and Drain would wait
    // forever.
    out->write.Close();
    err->write.Close();
    if (child < 0)
        return result;

    // Draining comes first: a child that has filled a pipe cannot exit until someone reads it.
    Drain(out->read, err->read, result);
    WaitFor(child, result);
    return result;
}

StartedProgram::StartedProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    child_ = Spawn(SpawnArguments(argv, environment), &actions);
    posix_spawn_file_actions_destroy(&actions);
}

StartedProgram::~StartedProgram()
{
    // This blocks until the program ends by itself, as nothing here stops it. After an earlier
    // Wait it does nothing.
    Wait();
}

bool StartedProgram::Running() const
{
    // WNOWAIT: the exit stays to be collected by Wait.
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 when the child has not ended, and then si_pid stays 0.
    return child_ > 0 && ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

RunResult StartedProgram::Wait()
{
    RunResult result;
    if (child_ > 0)
        WaitFor(child_, result);
    // Once collected, the process id may be given to another process. A second Wait returns the
    // default result with exit code -1.
    child_ = -1;
    return result;
}

std::string SelfPath()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace fixtures
