// The five independent readers as the python helpers that ask them know
// them (read_podcast_with.py, read_every_frame_with.py): mutagen, eyed3,
// ffprobe, exiftool and taglib, the last through read_frames_with_taglib.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace interop {

struct ScriptReader {
    std::string name;  // as the helpers know it
    // Empty when the reader can run; otherwise what is missing.
    std::function<std::string()> missing;
};

const std::vector<ScriptReader>& ScriptReaders();

// The path of read_frames_with_taglib; empty where TagLib's package was
// missing from the build.
const std::string& TagLibReader();

}  // namespace interop
