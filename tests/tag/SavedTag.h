// What the tests of a Save's kept frames share: the file a Save of the
// title "T" makes over an old tag, and a table row of old tag and frames
// kept.
#pragma once

#include <string>

namespace saved {

// Stands for the audio behind every old tag.
const std::string& SavedAudio();

// A version-3 frame with its two flag bytes.
std::string FrameV23(const std::string& id, const std::string& data, int status, int format);

// The file after a Save of a title "T" (and the year, when one is given,
// with the frames of its day and time behind it) over the old tag: the new
// frames, then the kept ones.
std::string Saved(const std::string& year, const std::string& kept, const std::string& yearParts = "");

struct Case {
    const char* name;
    std::string oldTag;
    std::string kept;            // the frames the Save must write behind the seven
    std::string year = "";       // the year saved
    std::string yearParts = "";  // the frames the Save writes behind the year's
};

// Saves the title "T" and the case's year over the old tag and expects the
// file the case says.
void ExpectKept(const Case& c);

}  // namespace saved
