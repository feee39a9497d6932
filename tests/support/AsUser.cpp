/*
 * Forks, drops root in the child, and carries the body's answer back as exit code 0 or 1.
 */
#include "AsUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

bool CanActAsOthers()
{
    return ::geteuid() == 0;
}

std::optional<bool> AsUser(uid_t user, gid_t group, const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The user id goes last: without root the groups could no longer be changed. Code 2
        // becomes none below.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
            ::setresuid(user, user, user) != 0)
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace fixtures
