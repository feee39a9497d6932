/*
 * Runs a rewrite in a child process with the fault shim preloaded, and collects its exit status
 * and the calls it traced. The constructor makes a temporary folder for the trace and spawns the
 * child; Wait() reaps it and then reads the trace.
 */
#include "RewriteProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace faults {

namespace {

std::vector<TracedCall> ReadTrace(const std::string& path)
{
    std::vector<TracedCall> trace;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TracedCall call;
        std::string mark;
        // "write 3 fault" sets the mark; "write 3" leaves it empty, so fault is false.
        fields >> call.call >> call.n >> mark;
        call.fault = mark == "fault";
        trace.push_back(call);
    }
    return trace;
}

}  // namespace

RewriteProcess::RewriteProcess(const std::string& path, const std::optional<std::string>& title,
                               const Faults& faults)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumbrel-trace-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    traceFolder_ = pattern;
    // Inherited shim settings are dropped, so only this run's rules reach the child.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("LUMBREL_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("LD_PRELOAD=" LUMBREL_FAULT_SHIM);
    env.push_back("LUMBREL_FAULTS=" + faults.rules);
    env.push_back("LUMBREL_FAULT_TRACE=" + traceFolder_ + "/trace");
    if (faults.diskBytes)
        env.push_back("LUMBREL_DISK_BYTES=" + std::to_string(*faults.diskBytes));

    std::vector<std::string> args = {LUMBREL_FAULT_RUNNER, path};
    if (title)
        args.push_back(*title);
    // These pointers refer into args, which must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&child_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        child_ = -1;
}

RewriteProcess::~RewriteProcess()
{
    // The child must end before its trace folder is removed.
    Wait();
    std::error_code ignored;
    if (!traceFolder_.empty())
        std::filesystem::remove_all(traceFolder_, ignored);
}

bool RewriteProcess::Running()
{
    // WNOWAIT leaves an ended child for Wait() to reap; si_pid stays 0 while it runs.
    siginfo_t info{};
    return child_ > 0 && ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

RewriteResult RewriteProcess::Wait()
{
    RewriteResult run;
    if (child_ <= 0)
        return run;
    int status = 0;
    if (::waitpid(child_, &status, 0) == child_ && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    // A second Wait(), as from the destructor, now returns a default result without touching a
    // reused pid.
    child_ = -1;
    run.trace = ReadTrace(traceFolder_ + "/trace");
    return run;
}

}  // namespace faults
