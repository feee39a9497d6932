// One rewrite in a process of its own, the fault runner, with the fault
// shim preloaded: started, left to run while a test acts, and waited for.
#pragma once

#include "ChildProcess.h"
#include "TempFolder.h"

#include "tag/file/Failure.h"

#include <optional>
#include <string>
#include <vector>

namespace faults {

struct TracedCall {
    std::string call;
    int n = 0;
    bool fault = false;
    bool folder = false;  // made on a folder's descriptor (fsync only)
    long long at = 0;     // when it was entered: CLOCK_MONOTONIC, in nanoseconds
};

struct RewriteResult {
    int status = -1;  // the runner's exit status: 0 true, 1 false
    std::vector<TracedCall> trace;
    // Why the rewrite gave false; kNone when it gave true or said nothing.
    ID3v2::FailureKind reason = ID3v2::FailureKind::kNone;
};

struct Faults {
    std::string rules;                   // LUMBREL_FAULTS
    std::optional<long long> diskBytes;  // LUMBREL_DISK_BYTES
    // The save of the tag object, which keeps the old tag's other frames,
    // in place of a tag given as bytes.
    bool keepingOldFrames = false;
};

class RewriteProcess {
public:
    // Starts a rewrite of path: a tag holding title, or a removal.
    RewriteProcess(const std::string& path, const std::optional<std::string>& title, const Faults& faults);
    ~RewriteProcess();
    RewriteProcess(const RewriteProcess&) = delete;
    RewriteProcess& operator=(const RewriteProcess&) = delete;

    bool Running() const;
    // Waits until the first delay of the faults has begun, the delayed call
    // done: true then, false when the program ended without one. The
    // program stays held until Wait, or the end of this object, or until
    // the delay is over.
    bool WaitUntilHeld() const;
    // Lets a held program go on, without further delays, and waits for it.
    RewriteResult Wait();

private:
    // Made first and removed last: the program is waited for before its
    // trace goes.
    fixtures::TempFolder traceFolder_;
    fixtures::StartedProgram program_;
};

// The count of the last call of that name a rewrite made before its
// rename (0: none), to hold another rewrite of a file like it there: a
// rewrite's calls do not depend on what its file holds.
int LastBeforeTheRename(const std::vector<TracedCall>& trace, const std::string& call);

inline RewriteResult RunRewrite(const std::string& path, const std::optional<std::string>& title, const Faults& faults)
{
    return RewriteProcess(path, title, faults).Wait();
}

}  // namespace faults
