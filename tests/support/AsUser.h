// Running a piece of a test as another user: a child process that drops to
// that user's ids (with no supplementary groups) before it runs the body.
// Only root can do that; tests skip without it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

namespace fixtures {

// The users and groups of every Debian system that the tests act as.
constexpr uid_t kDaemon = 1;
constexpr gid_t kDaemonGroup = 1;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

bool CanActAsOthers();

// The body's result as the given user; none when the child could not take
// that user's ids or ended some other way.
std::optional<bool> AsUser(uid_t user, gid_t group, const std::function<bool()>& body);

}  // namespace fixtures
