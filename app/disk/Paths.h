// Paths as the file system holds them: byte strings, '/' between folders.
// Nothing here touches the disk.
#pragma once

#include <QString>

#include <string>
#include <vector>

// The folder's path joined to a name in it, with a single '/' between them
// (the root "/" already ends with one).
std::string JoinPath(const std::string& folder, const std::string& name);

// One folder on the way from the root down to a folder.
struct PathStep {
    std::string path;  // the full path of this folder
    std::string name;  // its own name; "/" for the root
};

// The folders from the root down to the given absolute folder, root first,
// the folder itself last. Empty components (a doubled '/') are skipped.
std::vector<PathStep> PathSteps(const std::string& folder);

// Whether the path is the folder itself or lies somewhere beneath it,
// compared by whole components ("/media/a" is not within "/media/ab").
bool IsWithin(const std::string& path, const std::string& folder);

// A path's bytes as text for the user: UTF-8 when they are valid UTF-8,
// otherwise one character a byte (an old Latin-1 name), so that every name
// shows as something readable and no two bytes collapse into one mark.
QString PathForDisplay(const std::string& path);

// Whether a file name matches the mask "*.mp3", letter case aside.
bool IsMp3Name(const std::string& name);
