#include "tag/file/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>

namespace ID3v2 {

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";
// File capabilities go with the bytes they were given for: any write drops
// them, and so does a save.
constexpr const char* kCapabilities = "security.capability";

bool KeepsNoAttributes(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// Calls fill(buffer, size) with a buffer large enough for what it gives,
// asking again when it grew in between.
template <typename Fill>
std::optional<std::string> ReadGrowing(Fill fill)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : fill(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// The names of fd's attributes; an empty set where the file system keeps
// none.
std::optional<std::set<std::string>> Names(int fd)
{
    const auto list = ReadGrowing([fd](char* out, std::size_t size) { return ::flistxattr(fd, out, size); });
    if (!list)
        return KeepsNoAttributes(errno) ? std::optional(std::set<std::string>{}) : std::nullopt;
    std::set<std::string> names;
    // Each name ends in a zero byte.
    for (std::size_t at = 0; at < list->size();) {
        const std::size_t end = list->find('\0', at);
        if (end == std::string::npos)
            return std::nullopt;
        names.insert(list->substr(at, end - at));
        at = end + 1;
    }
    return names;
}

}  // namespace

bool CopyExtendedAttributes(int from, int to, Failure* why)
{
    const auto notKept = [why](const std::string& name) {
        const FailureKind kind = name == kAccessAcl ? FailureKind::kAclNotKept : FailureKind::kAttributesNotKept;
        return Fail(why, FailureWithError(kind, errno, {}));
    };
    auto wanted = Names(from);
    const auto present = Names(to);
    if (!wanted || !present)
        return notKept({});
    wanted->erase(kCapabilities);
    for (const std::string& name : *present)
        if (wanted->count(name) == 0 && ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return notKept(name);
    const auto copy = [from, to](const std::string& name) {
        const auto value = ReadGrowing(
            [from, &name](char* out, std::size_t size) { return ::fgetxattr(from, name.c_str(), out, size); });
        return value && ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) == 0;
    };
    // The access ACL last: it can take away the write permission that
    // setting the others needs.
    for (const std::string& name : *wanted)
        if (name != kAccessAcl && !copy(name))
            return notKept(name);
    return wanted->count(kAccessAcl) == 0 || copy(kAccessAcl) || notKept(kAccessAcl);
}

}  // namespace ID3v2
