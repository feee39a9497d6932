// A path given to the window to open (on the command line, or dropped on
// it), worked out into the folder the lists are to show and, for a file,
// its name there. Only looked at: nothing is opened but folders, to see
// that they can be read, so a device, a pipe or a link loop never hangs.
#pragma once

#include <string>

struct PathToOpen {
    enum class Kind { File, Folder, Unusable };
    Kind kind = Kind::Unusable;
    std::string folder;  // absolute, without links or "." and ".." steps
    std::string name;    // the file's name in the folder, for Kind::File
    std::string reason;  // why it cannot be opened, for Kind::Unusable
};

// A relative path is taken from the current folder. A file must be one
// that the file list shows: a regular file (or a link to one) whose name
// ends in ".mp3" and is not hidden.
PathToOpen ResolvePathToOpen(const std::string& given, const std::string& currentFolder);
