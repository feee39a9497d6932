// What the program's command line asks for: its one line of use, its
// version, or a file or folder to open.
//   id3v2-lumbrel [--help] [--version] [FILE.mp3 | FOLDER]
#pragma once

#include <optional>
#include <string>

inline constexpr char kUsageLine[] = "Usage: id3v2-lumbrel [--help] [--version] [FILE.mp3 | FOLDER]\n";

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    // The first path given, its bytes as they came; later ones are ignored.
    std::optional<std::string> path;
    // The first option not understood, for Action::Wrong.
    std::string wrongOption;
};

// Reads the arguments after the program's name. "--help" (or "-h") and
// "--version" win over everything before them; after "--" every argument
// is a path, so that a file whose name begins with '-' can be given.
CommandLine ReadCommandLine(int argc, const char* const* argv);
