// Files tagged the way real files are: by the independent tag writers, each
// run as its own program, and, where no writer at hand makes a layout that
// real files carry (version 2, unsynchronisation, an extended header, a
// footer, plain frame sizes in version 4), by hand, byte by byte.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace interop {

// A field where our reading rules give another value than mutagen's
// reading does, on purpose.
struct Difference {
    std::string field;  // "title", "artist", ... as in FieldNames
    std::string ours;   // UTF-8
    std::string why;
};

struct RealWorldFile {
    std::string name;
    // Empty when the file can be made; otherwise what is missing.
    std::function<std::string()> missing;
    // Tags the untagged audio at path; false when the writer failed.
    std::function<bool(const std::string& path)> make;
    // The audio behind the tag is the audio given (ffmpeg remuxes it).
    bool keepsAudio = true;
    std::vector<Difference> differences;
};

const std::vector<RealWorldFile>& RealWorldFiles();

// The names of the seven fields, in slot order.
const std::vector<std::string>& FieldNames();

inline void PrintTo(const RealWorldFile& file, std::ostream* out)
{
    *out << file.name;
}

}  // namespace interop
