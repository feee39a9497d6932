/*
 * Sorts the arguments in one pass, which ends early only at a request for help or the version.
 */
#include "app/startup/CommandLine.h"

CommandLine ReadCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    bool optionsEnd = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // A lone '-' is too short to be an option and counts as a path.
        const bool option = !optionsEnd && argument.size() > 1 && argument.front() == '-';
        if (!option) {
            if (!line.path)
                line.path = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (line.action == CommandLine::Action::Run) {
            // The scan goes on, since a later --help still replaces this: "--x --help" ends as
            // Help.
            line.action = CommandLine::Action::Wrong;
            line.wrongOption = argument;
        }
    }
    return line;
}
