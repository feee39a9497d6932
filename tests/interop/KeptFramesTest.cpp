// A library's file, tagged by an independent writer with a cover, lyrics,
// ReplayGain and MusicBrainz values, a rating, a disc number and described
// comments: after a Save that changes the title alone, mutagen reads every
// other frame as it read it before, the track's total included, and ffprobe
// and exiftool still find the cover.
#include "MutagenFields.h"
#include "PeerTest.h"
#include "Programs.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace interop {

namespace {

using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;

struct LibraryWriter {
    std::string name;
    std::function<std::string()> missing;
    // Tags the audio at path with the cover at coverPath.
    std::function<bool(const std::string& path, const std::string& coverPath)> make;
};

std::string Missing(const std::vector<std::string>& programs)
{
    if (!PythonHas("mutagen"))
        return "python3-mutagen";
    for (const std::string& program : programs)
        if (!FindProgram(program))
            return "the " + program + " command";
    return {};
}

// The lyrics file the test puts beside the cover, for eyeD3 to read.
std::string LyricsBeside(const std::string& cover)
{
    return cover.substr(0, cover.rfind('/')) + "/lyrics.txt";
}

LibraryWriter Mutagen(const std::string& name, int version, int encoding)
{
    return {name, [] { return Missing({"ffprobe", "exiftool"}); },
            [=](const std::string& path, const std::string& cover) {
                return Run({kPython, kScripts + "/write_library_file_with_mutagen.py", path, std::to_string(version),
                            std::to_string(encoding), cover})
                           .exitCode == 0;
            }};
}

LibraryWriter Command(const std::string& name, const std::string& program,
                      std::function<std::vector<std::string>(const std::string& cover)> args)
{
    return {name, [program] { return Missing({program, "ffprobe", "exiftool"}); },
            [=](const std::string& path, const std::string& cover) {
                std::vector<std::string> command = args(cover);
                command.push_back(path);
                return Run(command, {"LC_ALL=C.UTF-8"}).exitCode == 0;
            }};
}

const std::vector<LibraryWriter>& LibraryWriters()
{
    static const std::vector<LibraryWriter> writers = {
        Mutagen("mutagen v2.3 UTF-16", 3, 1),
        Mutagen("mutagen v2.4 UTF-8", 4, 3),
        Mutagen("mutagen v2.4 UTF-16 big-endian", 4, 2),
        Command("eyeD3 v2.4", "eyeD3",
                [](const std::string& cover) {
                    return std::vector<std::string>{
                        "eyeD3", "--to-v2.4", "-t", "Morning Song", "-a", "The Lumbrels", "-A", "First Light", "-n",
                        "3", "-N", "12", "-d", "1", "-D", "2", "--recording-date", "1992-03-15", "-G", "Rock",
                        "--add-comment", "Nice one", "--add-comment", " 0000021D:iTunNORM:eng", "--add-lyrics",
                        LyricsBeside(cover) + ":", "--add-image", cover + ":FRONT_COVER:Cover", "--user-text-frame",
                        "REPLAYGAIN_TRACK_GAIN:-6.48 dB", "--unique-file-id", "http\\://musicbrainz.org:2f3e-5a",
                        "--album-artist", "Various Artists", "--composer", "Zoë"};
                }),
        Command("id3v2 v2.3", "id3v2",
                [](const std::string&) {
                    return std::vector<std::string>{
                        "id3v2", "-2", "-t", "Morning Song", "-a", "The Lumbrels", "-A", "First Light", "-T",
                        "3/12", "-y", "1992", "-g", "17", "-c", "Nice one", "--TPOS", "1/2", "--TCOM", "Zoe",
                        "--TPE2", "Various Artists", "--TXXX", "REPLAYGAIN_TRACK_GAIN:-6.48 dB", "--USLT",
                        "La la la", "--COMM", "iTunNORM: 0000021D:eng"};
                }),
    };
    return writers;
}

void PrintTo(const LibraryWriter& writer, std::ostream* out)
{
    *out << writer.name;
}

using SaveKeepsTheLibrary = PeerTest<LibraryWriter>;

// A small real JPEG, made by ffmpeg.
std::string MakeCover(const std::string& path)
{
    const auto run = Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=32x32", "-frames:v", "1",
                          path});
    return run.exitCode == 0 ? ReadFile(path) : std::string();
}

TEST_P(SaveKeepsTheLibrary, EveryOtherFrameAsMutagenReadsIt)
{
    const LibraryWriter& writer = GetParam();
    TempFolder folder;
    const auto coverPath = folder.Path("cover.jpg");
    const std::string cover = MakeCover(coverPath);
    ASSERT_FALSE(cover.empty()) << "ffmpeg made no cover";
    WriteFile(LyricsBeside(coverPath), "La la la\nLa la \xE2\x80\x94 lumbrel\n");
    const auto path = folder.Path("song.mp3");
    WriteFile(path, Mp3Audio());
    ASSERT_TRUE(writer.make(path, coverPath)) << writer.name << " could not tag the file";

    const auto others = MutagenOtherFrames(path);
    const auto fields = MutagenFields(path);
    ASSERT_TRUE(others && fields);
    ASSERT_NE(others->find("TPOS"), std::string::npos) << *others;
    EXPECT_EQ((*fields)[3], "3/12");

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Text(ID3v2::kTrack), "3/12");
    tag.SetTitle("Evening Song");
    ASSERT_TRUE(tag.WriteTag(path));

    EXPECT_EQ(MutagenOtherFrames(path), others);
    auto saved = *fields;
    saved[0] = "Evening Song";
    EXPECT_EQ(MutagenFields(path), saved);
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path));
    EXPECT_TRUE(ReadFile(path).substr(static_cast<std::size_t>(back.Size())) == Mp3Audio());

    if (others->find("APIC") == std::string::npos)
        return;  // the writer takes no cover
    const auto probed = interop::Run({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                             "stream_disposition=attached_pic", "-of", "csv=p=0", path});
    EXPECT_EQ(probed.out, "1\n") << probed.err;
    const auto picture = interop::Run({"exiftool", "-b", "-Picture", path});
    EXPECT_TRUE(picture.out == cover) << "exiftool read " << picture.out.size() << " bytes of the cover";
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveKeepsTheLibrary, testing::ValuesIn(LibraryWriters()), PeerName());

}  // namespace

}  // namespace interop
