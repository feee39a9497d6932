#include "tag/file/WriteWatch.h"

#include "tag/file/DescriptorPath.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

namespace ID3v2 {

namespace {

// One the C library keeps for no purpose of its own.
int LeaseSignal()
{
    return SIGRTMAX - 1;
}

// The files watched at once in this process, each by its descriptor, which
// the handler is told (si_fd). Lock-free atomics are what a handler may
// touch.
constexpr int kSlots = 16;
std::atomic<int> watchedFd[kSlots] = {};
std::atomic<bool> broken[kSlots] = {};

std::mutex handlerMutex;
int handlerUsers = 0;
struct sigaction programsAction {};

void OnLeaseBreak(int signal, siginfo_t* info, void* context)
{
    const int saved = errno;
    // A lease's break comes as POLL_MSG, with the descriptor; si_fd means
    // nothing in a signal sent some other way.
    for (int i = 0; i < kSlots && info->si_code == POLL_MSG; ++i)
        if (watchedFd[i].load() == info->si_fd + 1) {
            // Let go at once, so the other program's open goes on.
            ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
            broken[i].store(true);
            errno = saved;
            return;
        }
    errno = saved;
    // Not a lease of ours: the program's own use of the signal.
    if ((programsAction.sa_flags & SA_SIGINFO) != 0 && programsAction.sa_sigaction != nullptr)
        programsAction.sa_sigaction(signal, info, context);
    else if (programsAction.sa_handler != SIG_DFL && programsAction.sa_handler != SIG_IGN &&
             programsAction.sa_handler != nullptr)
        programsAction.sa_handler(signal);
}

bool SetHandler()
{
    const std::lock_guard<std::mutex> lock(handlerMutex);
    if (handlerUsers == 0) {
        struct sigaction ours {};
        ours.sa_sigaction = OnLeaseBreak;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        if (::sigaction(LeaseSignal(), &ours, &programsAction) != 0)
            return false;
    }
    ++handlerUsers;
    return true;
}

void PutHandlerBack()
{
    const std::lock_guard<std::mutex> lock(handlerMutex);
    if (--handlerUsers == 0)
        ::sigaction(LeaseSignal(), &programsAction, nullptr);
}

int TakeSlot(int fd)
{
    for (int i = 0; i < kSlots; ++i) {
        int free = 0;
        if (watchedFd[i].compare_exchange_strong(free, fd + 1)) {
            // No lease is taken yet, so no break can be lost here.
            broken[i].store(false);
            return i;
        }
    }
    return -1;
}

}  // namespace

bool WriteWatch::Start(int fd)
{
    fd_ = fd;
    if (!SetHandler())
        return false;
    handlerSet_ = true;
    slot_ = TakeSlot(fd);
    // The signal goes to this thread, which must not block it meanwhile.
    sigset_t lease;
    sigemptyset(&lease);
    sigaddset(&lease, LeaseSignal());
    f_owner_ex owner{F_OWNER_TID, static_cast<pid_t>(::gettid())};
    maskSaved_ = slot_ >= 0 && ::pthread_sigmask(SIG_UNBLOCK, &lease, &savedMask_) == 0;
    if (maskSaved_ && ::fcntl(fd, F_SETSIG, LeaseSignal()) == 0 && ::fcntl(fd, F_SETOWN_EX, &owner) == 0) {
        leased_ = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
        // EAGAIN: open for writing elsewhere. Anything else: no leases here
        // (a file system without them, or a user who neither owns the file
        // nor has CAP_LEASE).
        if (!leased_ && errno == EAGAIN)
            return false;
    }

    events_ = FileHandle(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    // The inode the descriptor holds, whatever names it has.
    const std::string self = DescriptorPath(fd);
    if (events_ &&
        ::inotify_add_watch(events_.Get(), self.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF) < 0)
        events_ = FileHandle();
    return true;
}

bool WriteWatch::LeaseBroken() const
{
    return slot_ >= 0 && broken[slot_].load();
}

bool WriteWatch::Quiet() const
{
    if (events_ && !changed_) {
        alignas(struct inotify_event) char buffer[4096];
        const ssize_t got = ::read(events_.Get(), buffer, sizeof buffer);
        // Any event at all, or the queue overflowing, is a change.
        changed_ = got > 0 || (got < 0 && errno != EAGAIN);
    }
    return !changed_ && !LeaseBroken();
}

void WriteWatch::Stop()
{
    // What was seen up to now is kept, so Quiet() still tells it after.
    changed_ = !Quiet();
    events_ = FileHandle();
    if (slot_ >= 0) {
        if (leased_ && !broken[slot_].load())
            ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        if (maskSaved_)
            ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
        maskSaved_ = false;
        watchedFd[slot_].store(0);
        slot_ = -1;
    }
    leased_ = false;
    if (handlerSet_) {
        handlerSet_ = false;
        PutHandlerBack();
    }
}

}  // namespace ID3v2
