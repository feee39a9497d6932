// Whole files in and out, and what a folder holds, for the tests to set up
// and to check what a rewrite left. Every failure to set up throws, so a
// test never goes on from a set-up that did not happen.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace fixtures {

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Whether anything, a dangling link included, bears the path.
bool PathExists(const std::string& path);

// What stat says of the path (a link followed), its permission bits, and
// its inode number; each throws when stat fails, so that two failed looks
// can never pass for the same file.
struct stat StatOf(const std::string& path);
mode_t ModeOf(const std::string& path);
ino_t InodeOf(const std::string& path);

// The names of the folder's entries, sorted by their bytes.
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace fixtures
