// The independent programs that write ID3v2 tags, each run as its own
// program to tag a file for the theirs-to-ours tests. (exiftool is not
// among them: it reads ID3 but cannot write MP3 files.)
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace interop {

// What a peer is asked to write, as Latin-1 bytes; an empty text is left
// out. The track is a "TRCK" text such as "3/12".
struct TheirFields {
    std::string title, artist, album, track, year, genre;
    std::string commentDescription, comment;
};

struct PeerWriter {
    std::string name;
    // Empty when the writer can run; otherwise what is missing.
    std::string (*missing)();
    // Puts the writer's tag on the untagged file at path.
    bool (*write)(const std::string& path, const TheirFields& fields);
    // The major version of the tag it writes.
    int version;
    // It keeps a Latin-1 text in Latin-1 (ffmpeg turns one that is not
    // plain ASCII into UTF-16).
    bool writesLatin1;
    // It leaves the audio bytes as they were (ffmpeg remuxes them).
    bool keepsAudio;
};

const std::vector<PeerWriter>& PeerWriters();

inline void PrintTo(const PeerWriter& writer, std::ostream* out)
{
    *out << writer.name;
}

}  // namespace interop
