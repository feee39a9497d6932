// The five independent readers the interop tests ask, each run as its own
// program and its report brought into one form.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace interop {

// What one reader found in a file. The seven fields this program writes
// go under our names ("title", "artist", "album", "track", "year",
// "genre", "comment": a comment in English with an empty description);
// everything else under the reader's own name for it, so that anything
// left over from an old tag shows up as an extra entry. Texts are UTF-8.
struct PeerView {
    bool hasTag = false;
    std::string version;  // "2.3"; empty when the reader does not tell
    std::map<std::string, std::string> fields;
};

struct PeerReader {
    std::string name;
    // Empty when the reader can run; otherwise what is missing.
    std::string (*missing)();
    // None when the reader failed to run or its output made no sense.
    std::optional<PeerView> (*read)(const std::string& path);
};

const std::vector<PeerReader>& PeerReaders();

inline void PrintTo(const PeerReader& reader, std::ostream* out)
{
    *out << reader.name;
}

}  // namespace interop
