#include "tag/file/OwnDescriptors.h"

#include "tag/file/DescriptorPath.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>

namespace ID3v2 {

namespace {

// The kept folder, or -1 for none yet. Only a forked child ever closes it,
// while it is the only thread, so a descriptor loaded here stays open.
std::atomic<int> keptFolder{-1};

void ForgetInChild()
{
    const int folder = keptFolder.exchange(-1);
    if (folder >= 0)
        ::close(folder);
}

// Whether a child made by fork() will drop the kept folder; without that
// the folder is never kept.
bool ForgottenInChildren()
{
    static const bool registered = ::pthread_atfork(nullptr, nullptr, ForgetInChild) == 0;
    return registered;
}

int Folder()
{
    const int kept = keptFolder.load();
    if (kept >= 0 || !ForgottenInChildren())
        return kept;
    const int opened = ::open(std::string(kOwnDescriptors).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return -1;
    int expected = -1;
    if (keptFolder.compare_exchange_strong(expected, opened))
        return opened;
    // Another thread kept its own first.
    ::close(opened);
    return expected;
}

}  // namespace

int ReopenOwnDescriptor(int fd, int flags)
{
    const int folder = Folder();
    if (folder < 0)
        return ForgottenInChildren() ? -1 : ::open(DescriptorPath(fd).c_str(), flags);
    char name[16];
    const auto end = std::to_chars(name, name + sizeof name - 1, fd).ptr;
    *end = '\0';
    return ::openat(folder, name, flags);
}

}  // namespace ID3v2
