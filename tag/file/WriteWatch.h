// Who else writes a file while a rewrite works on it, told by the kernel
// instead of guessed from the file's times, which a coarse clock or a write
// through a shared mapping leave as they were:
//
// - a read lease (F_SETLEASE): refused while any other process has the
//   file open for writing (a shared writable mapping among them), and
//   broken when one opens it for writing or truncates it. The lease is let
//   go in the signal's handler at once, so the opener does not wait, and
//   the break is remembered;
// - an inotify watch on the file itself, for a write, truncation,
//   attribute change or rename made through any descriptor.
//
// Either is taken where the kernel gives it, which is found by trying; where
// it gives neither, nothing is seen here. The lease's signal is a real-time
// one (SIGRTMAX - 1), so no SIGIO handler of the program sees it; its
// handler is installed while a watch is at work and the program's own put
// back after, and the thread's signal mask is restored.
#pragma once

#include "tag/file/FileHandle.h"

#include <csignal>

namespace ID3v2 {

class WriteWatch {
public:
    WriteWatch() = default;
    ~WriteWatch() { Stop(); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Starts watching fd, open for reading. False when another process has
    // the file open for writing (the lease is refused for that), or the
    // signal's handler cannot be set; a lease or watch the kernel does not
    // give is no failure.
    bool Start(int fd);

    // True while no other program opened the file for writing (the lease
    // unbroken) and no change of it was reported.
    bool Quiet() const;

    // Whether the lease was broken: cheap enough for every step of a copy.
    bool LeaseBroken() const;

    // Lets the lease go and ends the watch, before fd is closed. Quiet()
    // goes on telling what was seen until then.
    void Stop();

    bool HasLease() const { return leased_; }
    bool HasWatch() const { return static_cast<bool>(events_); }

private:
    int fd_ = -1;
    int slot_ = -1;
    bool leased_ = false;
    bool handlerSet_ = false;
    bool maskSaved_ = false;
    sigset_t savedMask_ {};
    FileHandle events_;
    mutable bool changed_ = false;
};

}  // namespace ID3v2
