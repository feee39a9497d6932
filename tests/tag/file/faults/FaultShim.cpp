// A library loaded with LD_PRELOAD in front of the C library, so that a test
// can make chosen file-system calls fail and watch what a rewrite then does.
//
// Set in the environment of the program:
//   LUMBREL_FAULTS      rules, comma-separated, CALL:N:ACTION. CALL is one of
//                       the names below ("tmpfile" is an openat with
//                       O_TMPFILE; an ioctl is named by its request,
//                       "getflags" for FS_IOC_GETFLAGS and so on, "ioctl"
//                       for any other; a pread of a file of /proc (the
//                       mount table) is "pread_proc"; an fcntl that duplicates a
//                       descriptor is "fcntl_dup", one that sizes a pipe
//                       "fcntl_pipe_size", one that takes a lease or sets
//                       up its signal "setlease"), N the call's count from 1 or
//                       "*" for every one; ACTION is an errno name;
//                       "short": the call does half of what it was asked
//                       (at least a byte); "end": a read or copy (pread,
//                       copy_file_range, splice) does nothing and gives 0,
//                       as at the end of the file; "ignored": a setting
//                       ioctl (setflags, fssetxattr) does nothing and gives
//                       0, as a file system that accepts a change and
//                       keeps none of it; or
//                       "delayMS": the call is made, then the program is
//                       held for MS milliseconds at most, so that a test can
//                       act meanwhile.
//   LUMBREL_DISK_BYTES  the disk holds this many more bytes: write,
//                       copy_file_range and splice into a file stop short
//                       there, then give ENOSPC.
//   LUMBREL_FAULT_TRACE a file that gets one line per call: "CALL N", with
//                       " fault" when a rule or the full disk changed it,
//                       " folder" when an fsync was of a folder, and
//                       " at=NS", the CLOCK_MONOTONIC time the call was
//                       entered, in nanoseconds.
//   LUMBREL_FAULT_HELD  a file made when the first delay begins: the delayed
//                       call is done, and the program is held from then on,
//                       for the test to act at that point and no earlier.
//                       Removing it lets the program go at once, and no
//                       later delay holds it.
// Nothing is counted, changed or traced before the program calls
// LumbrelFaultArm(), nor after LumbrelFaultDisarm(), which writes the trace.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Call { kRealpath, kOpenat, kTmpfile, kFstat, kFstatat, kStatx, kFaccessat, kFstatfs, kFstatvfs, kFlock, kFcntl,
            kFcntlDup, kFcntlPipeSize, kSetlease, kGetflags, kSetflags, kFsgetxattr, kFssetxattr, kIoctl, kLseek, kPread, kPreadProc,
            kWrite, kCopyFileRange, kPipe2, kSplice, kFtruncate, kFchown, kFchmod, kFlistxattr, kFgetxattr, kFsetxattr,
            kFremovexattr, kFsync, kClose, kLinkat, kRenameat, kUnlinkat, kInotifyAddWatch, kCallCount };

constexpr const char* kCallNames[kCallCount] = {
    "realpath", "openat", "tmpfile", "fstat", "fstatat", "statx", "faccessat", "fstatfs", "fstatvfs", "flock", "fcntl",
    "fcntl_dup", "fcntl_pipe_size", "setlease", "getflags", "setflags", "fsgetxattr", "fssetxattr", "ioctl", "lseek",
    "pread", "pread_proc", "write", "copy_file_range", "pipe2", "splice", "ftruncate", "fchown", "fchmod", "flistxattr", "fgetxattr",
    "fsetxattr", "fremovexattr", "fsync", "close", "linkat", "renameat", "unlinkat", "inotify_add_watch"};

constexpr int kEvery = 0;
constexpr int kShort = -1;
constexpr int kDelay = -2;
constexpr int kEnd = -3;
constexpr int kIgnored = -4;

struct Rule {
    int call;
    int n;        // kEvery, or the call's count
    int action;   // an errno value, kShort, kDelay, kEnd or kIgnored
    int delayMs;  // for kDelay
};

struct TraceLine {
    int call;
    int n;
    bool fault;
    bool folder;
    long long at;  // CLOCK_MONOTONIC, ns
};

constexpr int kMaxRules = 16;
constexpr int kMaxTrace = 4096;

// Plain data only: the library must work before any constructor has run.
bool armed = false;
Rule rules[kMaxRules];
int ruleCount = 0;
long long diskBytes = -1;  // -1: no limit
int counts[kCallCount];
TraceLine trace[kMaxTrace];
int traceLength = 0;
const char* heldPath = nullptr;
bool announced = false;
bool letGo = false;

template <typename F>
F Real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int ErrnoNamed(const char* name, std::size_t length)
{
    struct Named {
        const char* name;
        int value;
    };
    static constexpr Named kErrnos[] = {
        {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EINTR", EINTR}, {"EACCES", EACCES}, {"EPERM", EPERM},
        {"EXDEV", EXDEV}, {"ENOSYS", ENOSYS}, {"EOPNOTSUPP", EOPNOTSUPP}, {"EINVAL", EINVAL},
        {"EWOULDBLOCK", EWOULDBLOCK}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS}, {"ENOENT", ENOENT},
        {"EMFILE", EMFILE}, {"EBUSY", EBUSY}, {"EISDIR", EISDIR}, {"EEXIST", EEXIST}, {"ELOOP", ELOOP}};
    for (const Named& e : kErrnos)
        if (std::strlen(e.name) == length && std::strncmp(e.name, name, length) == 0)
            return e.value;
    if (length == 5 && std::strncmp(name, "short", 5) == 0)
        return kShort;
    if (length == 3 && std::strncmp(name, "end", 3) == 0)
        return kEnd;
    if (length == 7 && std::strncmp(name, "ignored", 7) == 0)
        return kIgnored;
    if (length > 5 && std::strncmp(name, "delay", 5) == 0)
        return kDelay;
    return 0;
}

int CallNamed(const char* name, std::size_t length)
{
    for (int call = 0; call < kCallCount; ++call)
        if (std::strlen(kCallNames[call]) == length && std::strncmp(kCallNames[call], name, length) == 0)
            return call;
    return -1;
}

// A rule the program cannot have meant stops it at once: a test that
// injected nothing must not pass for one that did.
[[noreturn]] void BadRules(const char* text)
{
    std::fprintf(stderr, "fault shim: cannot read LUMBREL_FAULTS at \"%s\"\n", text);
    std::_Exit(99);
}

void ParseRules(const char* text)
{
    const char* p = text;
    while (*p != '\0') {
        const char* end = std::strchr(p, ',');
        if (end == nullptr)
            end = p + std::strlen(p);
        const auto colon = [end](const char* from) {
            return static_cast<const char*>(std::memchr(from, ':', static_cast<std::size_t>(end - from)));
        };
        const char* colon1 = colon(p);
        const char* colon2 = colon1 != nullptr ? colon(colon1 + 1) : nullptr;
        if (colon2 == nullptr || ruleCount == kMaxRules)
            BadRules(p);
        Rule rule{};
        rule.call = CallNamed(p, static_cast<std::size_t>(colon1 - p));
        const bool every = colon1[1] == '*';
        rule.n = every ? kEvery : std::atoi(colon1 + 1);
        rule.action = ErrnoNamed(colon2 + 1, static_cast<std::size_t>(end - colon2 - 1));
        if (rule.action == kDelay)
            rule.delayMs = std::atoi(colon2 + 6);
        const bool reads =
            rule.call == kPread || rule.call == kPreadProc || rule.call == kCopyFileRange || rule.call == kSplice;
        const bool sets = rule.call == kSetflags || rule.call == kFssetxattr;
        if (rule.call < 0 || (!every && rule.n <= 0) || rule.action == 0 ||
            (rule.action == kDelay && rule.delayMs <= 0) || (rule.action == kEnd && !reads) ||
            (rule.action == kIgnored && !sets))
            BadRules(p);
        rules[ruleCount++] = rule;
        p = *end == ',' ? end + 1 : end;
    }
}

// Makes the file that tells the test the program is held, with the C
// library's own calls, so that nothing here is counted or traced.
void AnnounceHeld()
{
    if (heldPath == nullptr || announced)
        return;
    const int fd = Real<int (*)(int, const char*, int, ...)>("openat")(AT_FDCWD, heldPath,
                                                                      O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        Real<int (*)(int)>("close")(fd);
    announced = true;
}

// Whether the test has removed the file that announced the hold.
bool LetGoByTheTest()
{
    return announced && Real<int (*)(int, const char*, int, int)>("faccessat")(AT_FDCWD, heldPath, F_OK, 0) != 0;
}

// Holds the program for up to ms milliseconds, or until the test lets it go.
void Hold(int ms)
{
    AnnounceHeld();
    const struct timespec step = {0, 1000000L};
    for (int waited = 0; waited < ms && !letGo; ++waited) {
        letGo = LetGoByTheTest();
        if (!letGo)
            ::nanosleep(&step, nullptr);
    }
}

// One call as the shim lets it through: action is 0 to run it as asked, an
// errno value to fail it, kShort, kEnd or kIgnored. A delay is no fault:
// the call does what it was asked, and the program is held once it is done,
// when this record goes out of scope after the wrapper's return value has
// been worked out.
struct Entered {
    int action = 0;
    int delayMs = 0;

    Entered() = default;
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    ~Entered()
    {
        if (delayMs <= 0 || letGo)
            return;
        const int saved = errno;
        Hold(delayMs);
        errno = saved;
    }
};

// Counts the call and finds the rule for it.
void Enter(Call call, Entered& entered)
{
    if (!armed)
        return;
    const int n = ++counts[call];
    for (int i = 0; i < ruleCount; ++i)
        if (rules[i].call == call && (rules[i].n == kEvery || rules[i].n == n)) {
            if (rules[i].action == kDelay)
                entered.delayMs = rules[i].delayMs;
            else
                entered.action = rules[i].action;
            break;
        }
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (traceLength < kMaxTrace)
        trace[traceLength++] = {call, n, entered.action != 0, false, now.tv_sec * 1000000000LL + now.tv_nsec};
}

// Marks the call just traced as changed: the full disk cut it short.
void MarkFault()
{
    if (traceLength > 0)
        trace[traceLength - 1].fault = true;
}

// Marks the call just traced as made on a folder's descriptor: which
// descriptor was synced shows in the trace only so.
void MarkIfFolder(int fd)
{
    struct stat info {};
    if (armed && traceLength > 0 && Real<int (*)(int, struct stat*)>("fstat")(fd, &info) == 0 &&
        S_ISDIR(info.st_mode))
        trace[traceLength - 1].folder = true;
}

// How much of size the disk still takes; 0 means ENOSPC.
std::size_t DiskRoom(std::size_t size)
{
    if (!armed || diskBytes < 0 || static_cast<long long>(size) <= diskBytes)
        return size;
    MarkFault();
    return static_cast<std::size_t>(diskBytes);
}

void UseDisk(long long bytes)
{
    if (armed && diskBytes >= 0 && bytes > 0)
        diskBytes -= bytes;
}

template <typename Result>
Result Fail(int error, Result result)
{
    errno = error;
    return result;
}

std::size_t Half(std::size_t size)
{
    return size > 1 ? size / 2 : size;
}

}  // namespace

extern "C" {

void LumbrelFaultArm()
{
    if (const char* text = std::getenv("LUMBREL_FAULTS"))
        ParseRules(text);
    if (const char* bytes = std::getenv("LUMBREL_DISK_BYTES"))
        diskBytes = std::atoll(bytes);
    heldPath = std::getenv("LUMBREL_FAULT_HELD");
    armed = true;
}

void LumbrelFaultDisarm()
{
    armed = false;
    const char* path = std::getenv("LUMBREL_FAULT_TRACE");
    if (path == nullptr)
        return;
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return;
    for (int i = 0; i < traceLength; ++i)
        std::fprintf(out, "%s %d%s%s at=%lld\n", kCallNames[trace[i].call], trace[i].n, trace[i].fault ? " fault" : "",
                     trace[i].folder ? " folder" : "", trace[i].at);
    std::fclose(out);
}

char* realpath(const char* path, char* resolved)
{
    Entered e;
    Enter(kRealpath, e);
    if (e.action > 0)
        return Fail<char*>(e.action, nullptr);
    return Real<char* (*)(const char*, char*)>("realpath")(path, resolved);
}

int openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    const bool tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
    if ((flags & O_CREAT) != 0 || tmpfile) {
        std::va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    Entered e;
    Enter(tmpfile ? kTmpfile : kOpenat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int fstat(int fd, struct stat* info)
{
    Entered e;
    Enter(kFstat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, struct stat*)>("fstat")(fd, info);
}

int fstatat(int folder, const char* path, struct stat* info, int flags)
{
    Entered e;
    Enter(kFstatat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, struct stat*, int)>("fstatat")(folder, path, info, flags);
}

int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* info)
{
    Entered e;
    Enter(kStatx, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx")(folder, path, flags, mask, info);
}

int faccessat(int folder, const char* path, int mode, int flags)
{
    Entered e;
    Enter(kFaccessat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, int, int)>("faccessat")(folder, path, mode, flags);
}

int fstatfs(int fd, struct statfs* info)
{
    Entered e;
    Enter(kFstatfs, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, struct statfs*)>("fstatfs")(fd, info);
}

int fstatvfs(int fd, struct statvfs* info)
{
    Entered e;
    Enter(kFstatvfs, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, struct statvfs*)>("fstatvfs")(fd, info);
}


int ioctl(int fd, unsigned long request, ...)
{
    std::va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    Entered e;
    Enter(request == FS_IOC_GETFLAGS     ? kGetflags
          : request == FS_IOC_SETFLAGS   ? kSetflags
          : request == FS_IOC_FSGETXATTR ? kFsgetxattr
          : request == FS_IOC_FSSETXATTR ? kFssetxattr
                                         : kIoctl,
          e);
    if (e.action > 0)
        return Fail(e.action, -1);
    if (e.action == kIgnored)
        return 0;
    return Real<int (*)(int, unsigned long, ...)>("ioctl")(fd, request, argument);
}

off_t lseek(int fd, off_t offset, int whence)
{
    Entered e;
    Enter(kLseek, e);
    if (e.action > 0)
        return Fail<off_t>(e.action, -1);
    return Real<off_t (*)(int, off_t, int)>("lseek")(fd, offset, whence);
}

int ftruncate(int fd, off_t length)
{
    Entered e;
    Enter(kFtruncate, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int flock(int fd, int operation)
{
    Entered e;
    Enter(kFlock, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, int)>("flock")(fd, operation);
}

// Whether fd is a file of /proc, which the kernel makes up as it is read.
bool OfProc(int fd)
{
    constexpr long kProcMagic = 0x9fa0;
    struct statfs system {};
    return armed && Real<int (*)(int, struct statfs*)>("fstatfs")(fd, &system) == 0 && system.f_type == kProcMagic;
}

ssize_t pread(int fd, void* out, std::size_t size, off_t offset)
{
    Entered e;
    Enter(OfProc(fd) ? kPreadProc : kPread, e);
    if (e.action > 0)
        return Fail<ssize_t>(e.action, -1);
    if (e.action == kEnd)
        return 0;
    return Real<ssize_t (*)(int, void*, std::size_t, off_t)>("pread")(
        fd, out, e.action == kShort ? Half(size) : size, offset);
}

ssize_t write(int fd, const void* data, std::size_t size)
{
    Entered e;
    Enter(kWrite, e);
    if (e.action > 0)
        return Fail<ssize_t>(e.action, -1);
    const std::size_t room = DiskRoom(e.action == kShort ? Half(size) : size);
    if (room == 0 && size > 0)
        return Fail<ssize_t>(ENOSPC, -1);
    const ssize_t put = Real<ssize_t (*)(int, const void*, std::size_t)>("write")(fd, data, room);
    UseDisk(put);
    return put;
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, std::size_t size, unsigned flags)
{
    Entered e;
    Enter(kCopyFileRange, e);
    if (e.action > 0)
        return Fail<ssize_t>(e.action, -1);
    if (e.action == kEnd)
        return 0;
    // Only the bytes that are really left to copy need room on the disk.
    struct stat info {};
    const long long left = inOffset != nullptr && Real<int (*)(int, struct stat*)>("fstat")(in, &info) == 0
                               ? static_cast<long long>(info.st_size - *inOffset)
                               : 0;
    std::size_t asked = e.action == kShort ? Half(size) : size;
    if (left > 0) {
        const std::size_t wanted = static_cast<long long>(asked) < left ? asked : static_cast<std::size_t>(left);
        const std::size_t room = DiskRoom(wanted);
        if (room == 0)
            return Fail<ssize_t>(ENOSPC, -1);
        if (room < wanted)
            asked = room;
    }
    const ssize_t put = Real<ssize_t (*)(int, off_t*, int, off_t*, std::size_t, unsigned)>("copy_file_range")(
        in, inOffset, out, outOffset, asked, flags);
    UseDisk(put);
    return put;
}

int pipe2(int ends[2], int flags)
{
    Entered e;
    Enter(kPipe2, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int*, int)>("pipe2")(ends, flags);
}

ssize_t splice(int in, loff_t* inOffset, int out, loff_t* outOffset, std::size_t size, unsigned flags)
{
    Entered e;
    Enter(kSplice, e);
    if (e.action > 0)
        return Fail<ssize_t>(e.action, -1);
    if (e.action == kEnd)
        return 0;
    std::size_t asked = e.action == kShort ? Half(size) : size;
    // Only what goes into a file needs room on the disk.
    struct stat info {};
    const bool toFile = Real<int (*)(int, struct stat*)>("fstat")(out, &info) == 0 && S_ISREG(info.st_mode);
    if (toFile) {
        asked = DiskRoom(asked);
        if (asked == 0 && size > 0)
            return Fail<ssize_t>(ENOSPC, -1);
    }
    const ssize_t put = Real<ssize_t (*)(int, loff_t*, int, loff_t*, std::size_t, unsigned)>("splice")(
        in, inOffset, out, outOffset, asked, flags);
    if (toFile)
        UseDisk(put);
    return put;
}

int fchown(int fd, uid_t owner, gid_t group)
{
    Entered e;
    Enter(kFchown, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fchmod(int fd, mode_t mode)
{
    Entered e;
    Enter(kFchmod, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

ssize_t flistxattr(int fd, char* names, std::size_t size)
{
    Entered e;
    Enter(kFlistxattr, e);
    if (e.action > 0)
        return Fail<ssize_t>(e.action, -1);
    return Real<ssize_t (*)(int, char*, std::size_t)>("flistxattr")(fd, names, size);
}

ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size)
{
    Entered e;
    Enter(kFgetxattr, e);
    if (e.action > 0)
        return Fail<ssize_t>(e.action, -1);
    return Real<ssize_t (*)(int, const char*, void*, std::size_t)>("fgetxattr")(fd, name, value, size);
}

int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags)
{
    Entered e;
    Enter(kFsetxattr, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, const void*, std::size_t, int)>("fsetxattr")(fd, name, value, size, flags);
}

int fremovexattr(int fd, const char* name)
{
    Entered e;
    Enter(kFremovexattr, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*)>("fremovexattr")(fd, name);
}

int fsync(int fd)
{
    Entered e;
    Enter(kFsync, e);
    MarkIfFolder(fd);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int)>("fsync")(fd);
}

int close(int fd)
{
    Entered e;
    Enter(kClose, e);
    const int result = Real<int (*)(int)>("close")(fd);
    // Linux releases the descriptor even when close reports an error.
    if (e.action > 0)
        return Fail(e.action, -1);
    return result;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    Entered e;
    Enter(kLinkat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    Entered e;
    Enter(kRenameat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}

// Every command takes at most one argument, an integer or a pointer, which
// is passed on as it came. The release of a lease goes through uncounted:
// the save lets go of it in a signal's handler, where the shim's counting
// has no place.
int Fcntl(const char* name, int fd, int command, void* argument)
{
    const auto real = Real<int (*)(int, int, ...)>(name);
    if (command == F_SETLEASE && reinterpret_cast<long>(argument) == F_UNLCK)
        return real(fd, command, argument);
    Entered e;
    const bool dup = command == F_DUPFD || command == F_DUPFD_CLOEXEC;
    // The lease's signal and owner are set up for it, and go with it.
    const bool lease = command == F_SETLEASE || command == F_SETSIG || command == F_SETOWN_EX;
    Enter(lease                      ? kSetlease
          : dup                      ? kFcntlDup
          : command == F_SETPIPE_SZ ? kFcntlPipeSize
                                     : kFcntl,
          e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return real(fd, command, argument);
}

int fcntl(int fd, int command, ...)
{
    std::va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    return Fcntl("fcntl", fd, command, argument);
}

int fcntl64(int fd, int command, ...)
{
    std::va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    return Fcntl("fcntl64", fd, command, argument);
}

int inotify_add_watch(int events, const char* path, uint32_t mask)
{
    Entered e;
    Enter(kInotifyAddWatch, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, uint32_t)>("inotify_add_watch")(events, path, mask);
}

int unlinkat(int folder, const char* path, int flags)
{
    Entered e;
    Enter(kUnlinkat, e);
    if (e.action > 0)
        return Fail(e.action, -1);
    return Real<int (*)(int, const char*, int)>("unlinkat")(folder, path, flags);
}

}  // extern "C"
