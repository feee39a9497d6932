/*
 * Builds the exact bytes a file should hold after a Save and compares them with what
 * TID3v2::WriteTag leaves. ExpectKept writes the old tag with SavedAudio behind it, saves over it,
 * and expects Saved's bytes: header, new frames, kept frames, the same audio.
 */
#include "SavedTag.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

namespace saved {

using namespace fixtures;

const std::string& SavedAudio()
{
    static const std::string audio = Audio(3000);
    return audio;
}

std::string FrameV23(const std::string& id, const std::string& data, int status, int format)
{
    std::string frame = Frame(id, data);
    // Bytes 8 and 9 of the ten-byte frame header are its flags; the id and the size lie in front
    // of them.
    frame[8] = static_cast<char>(status);
    frame[9] = static_cast<char>(format);
    return frame;
}

std::string Saved(const std::string& year, const std::string& kept, const std::string& yearParts)
{
    const std::string seven = TextFrame("TIT2", "T") + (year.empty() ? "" : TextFrame("TYER", year) + yearParts);
    return HeaderFor(seven.size() + kept.size()) + seven + kept + SavedAudio();
}

void ExpectKept(const Case& c)
{
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, c.oldTag + SavedAudio());
    TID3v2 tag;
    tag.SetTitle("T");
    tag.SetYear(c.year);
    ASSERT_TRUE(tag.WriteTag(path));
    EXPECT_EQ(ReadFile(path), Saved(c.year, c.kept, c.yearParts));
}

}  // namespace saved
