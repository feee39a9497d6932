/*
 * Runs Python scripts as separate processes and hands back what they print, or nothing when a run
 * fails. Field texts arrive hex-coded, one per line, so a line break inside a comment cannot shift
 * the fields after it.
 */
#include "MutagenFields.h"

#include "PeerText.h"
#include "Programs.h"

namespace interop {

namespace {
constexpr std::size_t kFieldCount = 7;
}

std::string MutagenMissing()
{
    return PythonHas("mutagen") ? "" : "python3-mutagen (the mutagen module of " + kPython + ")";
}

std::optional<std::vector<std::string>> MutagenFields(const std::string& path)
{
    const RunResult run = Run({kPython, std::string(LUMBREL_INTEROP_SCRIPTS) + "/read_fields_with_mutagen.py", path});
    const std::vector<std::string> lines = Split(run.out, '\n');
    // Fewer than seven lines count as failure; extra lines are ignored.
    if (run.exitCode != 0 || lines.size() < kFieldCount)
        return std::nullopt;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields.push_back(FromHex(lines[i]));
    return fields;
}

std::optional<std::string> MutagenOtherFrames(const std::string& path)
{
    const RunResult run =
        Run({kPython, std::string(LUMBREL_INTEROP_SCRIPTS) + "/read_other_frames_with_mutagen.py", path});
    if (run.exitCode != 0)
        return std::nullopt;
    return run.out;
}

}  // namespace interop
