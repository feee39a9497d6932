// The kinds of file a tag is written over in the interop tests: the audio
// alone, or the audio behind an old tag of the kinds other programs leave.
#pragma once

#include <string>
#include <vector>

namespace interop {

struct OldFile {
    std::string name;
    bool hasTag;
    bool hasOtherFrames;  // frames beside the seven fields, which a save keeps
    std::string (*make)(const std::string& audio);
};

const std::vector<OldFile>& OldFiles();

}  // namespace interop
