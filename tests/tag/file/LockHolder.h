// Another process that opens a file, locks it in some way and holds it
// until the holder goes: a program at work on the file, for the tests of
// what a save does with files locked elsewhere.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace fixtures {

class LockHolder {
public:
    // lock(fd) runs in the child on the file opened for reading, or for
    // reading and writing.
    LockHolder(const std::string& path, bool forWriting, const std::function<bool(int)>& lock);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the child opened and locked the file and holds it.
    bool Holding() const { return locked_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

}  // namespace fixtures
