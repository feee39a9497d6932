#include "OldFiles.h"

#include "TagFixtures.h"

namespace interop {

namespace {

using namespace fixtures;
using namespace std::string_literals;

// Frames that must all be gone once a new tag is written: the old fields,
// the comment without a description among them.
std::string OldV3Frames()
{
    return TextFrame("TIT2", "Old title") + TextFrame("TPE1", "Old artist") + TextFrame("TRCK", "9") +
           Frame("COMM", "\0eng\0Old comment"s);
}

std::string V3WithPadding(const std::string& audio)
{
    return Tag(OldV3Frames(), 700) + audio;
}

// Every frame here is shorter than 128 bytes, where the 7-bit sizes of
// version 4 and the 8-bit ones of version 3 are the same bytes.
std::string V4(const std::string& audio)
{
    // The recording time gives a year that no field set writes.
    const std::string frames = Frame("TIT2", "\3Old v2.4 title"s) + Frame("TDRC", "\3" "1901"s) +
                               Frame("TCON", "\3" "17\0" "Jazz"s);
    const std::size_t padding = 64;
    return HeaderFor(frames.size() + padding, 4) + frames + std::string(padding, '\0') + audio;
}

std::string WithPicture(const std::string& audio)
{
    std::string jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xE0});
    for (std::size_t i = jpeg.size(); i < 100000; ++i)
        jpeg += static_cast<char>(i * 7 % 251);
    const std::string picture = "\0image/jpeg\0"s + "\3" + "\0"s + jpeg;
    return Tag(TextFrame("TIT2", "Old title") + Frame("APIC", picture), 100) + audio;
}

}  // namespace

const std::vector<OldFile>& OldFiles()
{
    static const std::vector<OldFile> kinds = {
        {"no tag", false, false, [](const std::string& audio) { return audio; }},
        {"v2.3 tag with padding", true, false, V3WithPadding},
        {"v2.4 tag", true, false, V4},
        {"v2.3 tag with a picture", true, true, WithPicture},
    };
    return kinds;
}

}  // namespace interop
