// Writes the two MP3 files that the README's screenshot shows, through the
// program's own tag library: one tagged with the seven fields, one without
// a tag. Both hold a few bytes that stand for audio.
//   lumbrel-sample-files FOLDER
#include "tag/ID3v2.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool WriteAudio(const std::string& path)
{
    std::string audio(4096, '\0');
    for (std::size_t n = 0; n < audio.size(); ++n)
        audio[n] = static_cast<char>((n * 7) & 0xFF);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(audio.data(), static_cast<std::streamsize>(audio.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumbrel-sample-files FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string tagged = folder + "/03 Night Train.mp3";
    const std::string untagged = folder + "/04 Untagged.mp3";

    TID3v2 tag;
    tag.SetTitle("Night Train");
    tag.SetArtist("The Lumbrel Quartet");
    tag.SetAlbum("Songs for the Road");
    tag.SetTrack(3);
    tag.SetYear("1998");
    tag.SetGenre("Jazz");
    tag.SetComment("Recorded live in one take");
    if (!WriteAudio(tagged) || !WriteAudio(untagged) || !tag.WriteTag(tagged)) {
        std::fprintf(stderr, "lumbrel-sample-files: cannot write the files in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
