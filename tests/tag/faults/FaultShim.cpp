// A library loaded with LD_PRELOAD in front of the C library, so that a test
// can make chosen file-system calls fail and watch what a rewrite then does.
//
// Set in the environment of the program:
//   LUMBREL_FAULTS      rules, comma-separated, CALL:N:ACTION. CALL is one of
//                       the names below, N the call's count from 1 or "*" for
//                       every one; ACTION is an errno name, or "short": the
//                       call does half of what it was asked (at least a byte).
//   LUMBREL_DISK_BYTES  the disk holds this many more bytes: write and
//                       copy_file_range stop short there, then give ENOSPC.
//   LUMBREL_FAULT_TRACE a file that gets one line per call: "CALL N", with
//                       " fault" when a rule or the full disk changed it.
// Nothing is counted, changed or traced before the program calls
// LumbrelFaultArm(), nor after LumbrelFaultDisarm(), which writes the trace.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Call { kRealpath, kStat, kOpen, kFstat, kFlock, kPread, kWrite, kCopyFileRange,
            kFchown, kFchmod, kFsync, kClose, kRename, kUnlink, kCallCount };

constexpr const char* kCallNames[kCallCount] = {
    "realpath", "stat", "open", "fstat", "flock", "pread", "write", "copy_file_range",
    "fchown", "fchmod", "fsync", "close", "rename", "unlink"};

constexpr int kEvery = 0;
constexpr int kShort = -1;

struct Rule {
    int call;
    int n;       // kEvery, or the call's count
    int action;  // an errno value, or kShort
};

struct TraceLine {
    int call;
    int n;
    bool fault;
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
        {"EMFILE", EMFILE}, {"EBUSY", EBUSY}};
    for (const Named& e : kErrnos)
        if (std::strlen(e.name) == length && std::strncmp(e.name, name, length) == 0)
            return e.value;
    if (length == 5 && std::strncmp(name, "short", 5) == 0)
        return kShort;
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
        if (rule.call < 0 || (!every && rule.n <= 0) || rule.action == 0)
            BadRules(p);
        rules[ruleCount++] = rule;
        p = *end == ',' ? end + 1 : end;
    }
}

// Counts the call and gives the rule's action for it: 0 to run it as asked.
int Enter(Call call)
{
    if (!armed)
        return 0;
    const int n = ++counts[call];
    int action = 0;
    for (int i = 0; i < ruleCount && action == 0; ++i)
        if (rules[i].call == call && (rules[i].n == kEvery || rules[i].n == n))
            action = rules[i].action;
    if (traceLength < kMaxTrace)
        trace[traceLength++] = {call, n, action != 0};
    return action;
}

// Marks the call just traced as changed: the full disk cut it short.
void MarkFault()
{
    if (traceLength > 0)
        trace[traceLength - 1].fault = true;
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
        std::fprintf(out, "%s %d%s\n", kCallNames[trace[i].call], trace[i].n, trace[i].fault ? " fault" : "");
    std::fclose(out);
}

char* realpath(const char* path, char* resolved)
{
    if (const int action = Enter(kRealpath); action > 0)
        return Fail<char*>(action, nullptr);
    return Real<char* (*)(const char*, char*)>("realpath")(path, resolved);
}

int stat(const char* path, struct stat* info)
{
    if (const int action = Enter(kStat); action > 0)
        return Fail(action, -1);
    return Real<int (*)(const char*, struct stat*)>("stat")(path, info);
}

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        std::va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (const int action = Enter(kOpen); action > 0)
        return Fail(action, -1);
    return Real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int fstat(int fd, struct stat* info)
{
    if (const int action = Enter(kFstat); action > 0)
        return Fail(action, -1);
    return Real<int (*)(int, struct stat*)>("fstat")(fd, info);
}

int flock(int fd, int operation)
{
    if (const int action = Enter(kFlock); action > 0)
        return Fail(action, -1);
    return Real<int (*)(int, int)>("flock")(fd, operation);
}

ssize_t pread(int fd, void* out, std::size_t size, off_t offset)
{
    const int action = Enter(kPread);
    if (action > 0)
        return Fail<ssize_t>(action, -1);
    return Real<ssize_t (*)(int, void*, std::size_t, off_t)>("pread")(
        fd, out, action == kShort ? Half(size) : size, offset);
}

ssize_t write(int fd, const void* data, std::size_t size)
{
    const int action = Enter(kWrite);
    if (action > 0)
        return Fail<ssize_t>(action, -1);
    const std::size_t room = DiskRoom(action == kShort ? Half(size) : size);
    if (room == 0 && size > 0)
        return Fail<ssize_t>(ENOSPC, -1);
    const ssize_t put = Real<ssize_t (*)(int, const void*, std::size_t)>("write")(fd, data, room);
    UseDisk(put);
    return put;
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, std::size_t size, unsigned flags)
{
    const int action = Enter(kCopyFileRange);
    if (action > 0)
        return Fail<ssize_t>(action, -1);
    // Only the bytes that are really left to copy need room on the disk.
    struct stat info {};
    const long long left = inOffset != nullptr && Real<int (*)(int, struct stat*)>("fstat")(in, &info) == 0
                               ? static_cast<long long>(info.st_size - *inOffset)
                               : 0;
    std::size_t asked = action == kShort ? Half(size) : size;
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

int fchown(int fd, uid_t owner, gid_t group)
{
    if (const int action = Enter(kFchown); action > 0)
        return Fail(action, -1);
    return Real<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fchmod(int fd, mode_t mode)
{
    if (const int action = Enter(kFchmod); action > 0)
        return Fail(action, -1);
    return Real<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fsync(int fd)
{
    if (const int action = Enter(kFsync); action > 0)
        return Fail(action, -1);
    return Real<int (*)(int)>("fsync")(fd);
}

int close(int fd)
{
    const int action = Enter(kClose);
    const int result = Real<int (*)(int)>("close")(fd);
    // Linux releases the descriptor even when close reports an error.
    if (action > 0)
        return Fail(action, -1);
    return result;
}

int rename(const char* from, const char* to)
{
    if (const int action = Enter(kRename); action > 0)
        return Fail(action, -1);
    return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

int unlink(const char* path)
{
    if (const int action = Enter(kUnlink); action > 0)
        return Fail(action, -1);
    return Real<int (*)(const char*)>("unlink")(path);
}

}  // extern "C"
