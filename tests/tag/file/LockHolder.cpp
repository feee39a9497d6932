/*
 * Forks a child that opens and locks a file, then reports one byte, 'y' or 'n', through one pipe
 * and blocks reading a second. The constructor waits for that byte, so the lock is in place once
 * it returns. The destructor closes the second pipe, which ends the child's read, and then reaps
 * it.
 */
#include "LockHolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

LockHolder::LockHolder(const std::string& path, bool forWriting, const std::function<bool(int)>& lock)
{
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW);
        const char answer = fd >= 0 && lock(fd) ? 'y' : 'n';
        char ignored = 0;
        // Held until the parent closes its end of the pipe.
        if (::write(ready[1], &answer, 1) == 1)
            (void)::read(release[0], &ignored, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 0;
    locked_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
}

LockHolder::~LockHolder()
{
    // The close must come before waitpid, or both processes would wait for each other.
    if (release_ >= 0)
        ::close(release_);
    if (child_ > 0)
        ::waitpid(child_, nullptr, 0);
}

}  // namespace fixtures
