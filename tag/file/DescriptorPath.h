// The name under which the kernel reaches the file that a descriptor of this
// process holds, whatever names the file has come to have (its entry in
// /proc/self/fd): for opening that very inode again, linking it or watching
// it by a path.
#pragma once

#include <string>
#include <string_view>

namespace ID3v2 {

// The folder of those names; missing where /proc is not mounted.
constexpr std::string_view kOwnDescriptors = "/proc/self/fd";

std::string DescriptorPath(int fd);

}  // namespace ID3v2
