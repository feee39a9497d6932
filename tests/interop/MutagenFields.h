// The seven fields of a file's tag as mutagen reads them, through
// read_fields_with_mutagen.py run as a program of its own: what the interop
// tests and the window's tests hold our reading against.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace interop {

// Empty when mutagen can run; otherwise what is missing.
std::string MutagenMissing();

// Title, artist, album, track, year, genre and comment, each as Latin-1
// bytes; none when mutagen failed or found no tag.
std::optional<std::vector<std::string>> MutagenFields(const std::string& path);

// Every other frame of the tag, one line each, as
// read_other_frames_with_mutagen.py prints them; none when mutagen failed.
std::optional<std::string> MutagenOtherFrames(const std::string& path);

}  // namespace interop
