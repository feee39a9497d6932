// A music library's files as the independent writers tag them: the seven
// fields with a track total and a date, then a cover, lyrics, ReplayGain
// and MusicBrainz values, a rating, a disc number, a composer and described
// comments, as far as each writer takes them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace interop {

struct LibraryWriter {
    std::string name;
    int version;  // of the tag the writer makes: 3 or 4
    // Empty when the writer can run; otherwise what is missing.
    std::function<std::string()> missing;
    // Tags the audio at path with the cover at coverPath, and the lyrics
    // MakeCoverAndLyrics put beside it.
    std::function<bool(const std::string& path, const std::string& coverPath)> make;
};

const std::vector<LibraryWriter>& LibraryWriters();

// A small real JPEG made by ffmpeg at coverPath, and the lyrics file beside
// it; the cover's bytes, empty when ffmpeg made none.
std::string MakeCoverAndLyrics(const std::string& coverPath);

inline void PrintTo(const LibraryWriter& writer, std::ostream* out)
{
    *out << writer.name;
}

}  // namespace interop
