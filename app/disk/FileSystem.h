// The few questions the window asks the file system, with names and paths
// kept as the bytes that the directory entries hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The process's current folder; "/" when it cannot be learned.
std::string CurrentFolder();

// Whether a regular file (or a link to one) is at the path. Nothing, a
// folder, or a device, pipe or socket counts as no file, and so does the
// empty path.
bool FileExists(const std::string& path);

// Whether the file at the path is read-only to its owner: its owner's write
// bit is not set. False where nothing can be looked at there.
bool IsReadOnly(const std::string& path);

// What a folder holds that the user browses: its subfolders and its
// regular files (links counted as what they lead to), each list sorted as
// the user reads it. Hidden entries, whose names begin with a '.', are left
// out, and so is any entry that cannot be looked at.
struct FolderContents {
    std::vector<std::string> subfolders;
    std::vector<std::string> files;
};

// nullopt when the folder cannot be opened; error then holds the errno.
std::optional<FolderContents> ReadFolder(const std::string& folder, int& error);

// Orders names as displayed, as the user's language sorts them with letter
// case aside, ties broken by their bytes.
bool NameLess(const std::string& a, const std::string& b);

// Sorts names in NameLess order, working out each name's displayed form
// once rather than at every comparison.
void SortNames(std::vector<std::string>& names);
