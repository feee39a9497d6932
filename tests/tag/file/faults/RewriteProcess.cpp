/*
 * Runs one tag rewrite in a child process with a preloaded shim, and gathers what it leaves behind
 * into a RewriteResult. Parent and child meet through three files in a private temporary folder.
 * The parent polls for "held" to learn that the child is paused, and removes it to let the child
 * go on. "trace" and "reason" are read after the wait for the child's exit, so that both are
 * complete.
 */
#include "RewriteProcess.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace faults {

namespace {

std::vector<std::string> RunnerArguments(const std::string& path, const std::optional<std::string>& title,
                                         bool keepingOldFrames)
{
    std::vector<std::string> args = {LUMBREL_FAULT_RUNNER, path};
    if (title)
        args.push_back(*title);
    // Without a title this flag would stand in the title's place, so a removal drops it.
    if (title && keepingOldFrames)
        args.push_back("--keeping");
    return args;
}

std::vector<TracedCall> ReadTrace(const std::string& path)
{
    std::vector<TracedCall> trace;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TracedCall call;
        // Name and count come first, then marks in any order: "fsync 2 folder at=500" gives n 2,
        // folder true and at 500. Unknown marks are skipped.
        fields >> call.call >> call.n;
        for (std::string mark; fields >> mark;) {
            call.fault = call.fault || mark == "fault";
            call.folder = call.folder || mark == "folder";
            if (mark.rfind("at=", 0) == 0)
                call.at = std::stoll(mark.substr(3));
        }
        trace.push_back(call);
    }
    return trace;
}

}  // namespace

RewriteProcess::RewriteProcess(const std::string& path, const std::optional<std::string>& title,
                               const Faults& faults)
    : program_(RunnerArguments(path, title, faults.keepingOldFrames),
               {"LD_PRELOAD=" LUMBREL_FAULT_SHIM, "LUMBREL_FAULTS=" + faults.rules,
                "LUMBREL_FAULT_TRACE=" + traceFolder_.Path("trace"),
                "LUMBREL_FAULT_HELD=" + traceFolder_.Path("held"),
                "LUMBREL_FAULT_REASON=" + traceFolder_.Path("reason"),
                // -1: a disk without limit.
                "LUMBREL_DISK_BYTES=" + std::to_string(faults.diskBytes.value_or(-1))})
{
}

RewriteProcess::~RewriteProcess()
{
    // A test that stopped before Wait lets the program go all the same.
    ::unlink(traceFolder_.Path("held").c_str());
}

bool RewriteProcess::Running() const
{
    return program_.Running();
}

bool RewriteProcess::WaitUntilHeld() const
{
    const std::string held = traceFolder_.Path("held");
    for (;;) {
        // Looked at before the program: one that made the file and ended
        // at once was held all the same.
        const bool running = Running();
        if (::access(held.c_str(), F_OK) == 0)
            return true;
        if (!running)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int LastBeforeTheRename(const std::vector<TracedCall>& trace, const std::string& call)
{
    int last = 0;
    for (const TracedCall& c : trace) {
        // For openat 1, openat 2, renameat 1, openat 3 the answer is 2; a trace without a renameat
        // is searched to its end.
        if (c.call == "renameat")
            break;
        if (c.call == call)
            last = c.n;
    }
    return last;
}

RewriteResult RewriteProcess::Wait()
{
    ::unlink(traceFolder_.Path("held").c_str());
    RewriteResult run;
    // The hold is lifted before this, or the wait could last as long as the delay.
    run.status = program_.Wait().exitCode;
    run.trace = ReadTrace(traceFolder_.Path("trace"));
    std::ifstream reason(traceFolder_.Path("reason"));
    int kind = 0;
    // A reason file that is absent or empty leaves kNone.
    if (reason >> kind)
        run.reason = static_cast<ID3v2::FailureKind>(kind);
    return run;
}

}  // namespace faults
