// A podcast's file, tagged in version 2.4 by an independent writer with
// chapters (titles long and short, subtitles, links, pictures), a table of
// contents, a recording date with its day and time, an original release
// date and lists of people: after a Save with no edit, and after one of
// the title, every reader reads the chapters, the dates and the people as
// it read them before.
#include "PeerTest.h"
#include "Programs.h"
#include "ScriptReaders.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace interop {

namespace {

using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;

// What one reader finds, as read_podcast_with.py prints it.
struct PodcastView {
    std::vector<std::string> chapters;
    std::string recording;
    std::string original;
    std::string people;
};

std::optional<PodcastView> ReadPodcast(const std::string& reader, const std::string& path)
{
    const RunResult run = Run({kPython, kScripts + "/read_podcast_with.py", reader, path, TagLibReader()});
    if (run.exitCode != 0) {
        ADD_FAILURE() << reader << " could not read " << path << ": " << run.err;
        return std::nullopt;
    }
    PodcastView view;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        const std::string kind = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (kind == "chapter")
            view.chapters.push_back(value);
        else if (kind == "recording")
            view.recording = value;
        else if (kind == "original")
            view.original = value;
        else if (kind == "people")
            view.people = value;
    }
    return view;
}

std::vector<std::string> Split(const std::string& values)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t bar; (bar = values.find(" | ", at)) != std::string::npos; at = bar + 3)
        parts.push_back(values.substr(at, bar - at));
    parts.push_back(values.substr(at));
    return parts;
}

bool Among(const std::string& value, const std::string& values)
{
    const std::vector<std::string> parts = Split(values);
    return std::find(parts.begin(), parts.end(), value) != parts.end();
}

std::string Missing(bool mutagen, bool eyed3)
{
    if (mutagen && !PythonHas("mutagen"))
        return "python3-mutagen";
    if (eyed3 && !PythonHas("eyed3"))
        return "eyed3";
    return {};
}

struct PodcastWriter {
    std::string name;
    std::function<std::string()> missing;
    std::function<bool(const std::string& path, const std::string& cover)> make;
};

PodcastWriter Mutagen(const std::string& name, int encoding)
{
    return {name, [] { return Missing(true, false); },
            [=](const std::string& path, const std::string& cover) {
                return Run({kPython, kScripts + "/write_chapters_with_mutagen.py", path, std::to_string(encoding),
                            cover})
                           .exitCode == 0;
            }};
}

PodcastWriter EyeD3()
{
    return {"eyeD3", [] { return Missing(false, true); },
            [](const std::string& path, const std::string& cover) {
                return Run({kPython, kScripts + "/write_chapters_with_eyed3.py", path, cover}).exitCode == 0;
            }};
}

// One writer's file as one reader reads it; PeerTest skips it by name where
// either is missing.
struct Peer {
    std::string name;
    PodcastWriter writer;
    ScriptReader reader;
    std::function<std::string()> missing;
};

std::vector<Peer> Peers()
{
    const PodcastWriter writers[] = {Mutagen("mutagen UTF-8", 3), Mutagen("mutagen UTF-16", 1),
                                     Mutagen("mutagen UTF-16 big-endian", 2), EyeD3()};
    std::vector<Peer> peers;
    for (const PodcastWriter& writer : writers)
        for (const ScriptReader& reader : ScriptReaders())
            peers.push_back({writer.name + " read by " + reader.name, writer, reader, [writer, reader] {
                                 // The chapters of a version-3 tag that mutagen
                                 // writes are what ffprobe's are held against.
                                 const std::string ffprobe = reader.name == "ffprobe" ? Missing(true, false) : "";
                                 for (const std::string& missing : {writer.missing(), reader.missing(), ffprobe})
                                     if (!missing.empty())
                                         return missing;
                                 return std::string();
                             }});
    return peers;
}

void PrintTo(const Peer& peer, std::ostream* out)
{
    *out << peer.name;
}

// A small real JPEG of some 4,000 bytes, made by ffmpeg: a chapter's
// picture frame of more than 1,400 bytes.
std::string MakeCover(const std::string& path)
{
    const auto run =
        Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=96x96", "-frames:v", "1", path});
    return run.exitCode == 0 ? ReadFile(path) : std::string();
}

// The chapters as ffprobe reads them from mutagen's own version-3 tag of
// the same file: ffmpeg reads the size of a version-4 sub-frame as a plain
// number, so from the version-4 file it reads only the chapters whose
// sub-frames are all shorter than 128 bytes.
std::optional<std::vector<std::string>> FfprobeChaptersOfVersion3(const TempFolder& folder, const std::string& path)
{
    const std::string copy = folder.Path("mutagen-v2.3.mp3");
    WriteFile(copy, ReadFile(path));
    if (Run({kPython, "-c", "import sys; from mutagen.id3 import ID3; ID3(sys.argv[1]).save(v2_version=3)", copy})
            .exitCode != 0)
        return std::nullopt;
    const std::optional<PodcastView> view = ReadPodcast("ffprobe", copy);
    if (!view)
        return std::nullopt;
    return view->chapters;
}

void ExpectReadAsBefore(const std::string& reader, const PodcastView& before, const PodcastView& after,
                        const std::optional<std::vector<std::string>>& ffprobeReference)
{
    if (reader == "ffprobe") {
        for (const std::string& chapter : before.chapters)
            EXPECT_NE(std::find(after.chapters.begin(), after.chapters.end(), chapter), after.chapters.end())
                << "lost: " << chapter;
        ASSERT_TRUE(ffprobeReference);
        EXPECT_EQ(after.chapters, *ffprobeReference);
    } else {
        EXPECT_EQ(after.chapters, before.chapters);
    }
    EXPECT_EQ(after.people, before.people);
    if (reader == "taglib") {
        // TagLib gives the version-3 pieces of a date as a frame of their
        // own beside the version-4 one kept.
        EXPECT_TRUE(Among(before.recording, after.recording)) << before.recording << " not in " << after.recording;
        EXPECT_TRUE(Among(before.original, after.original)) << before.original << " not in " << after.original;
    } else {
        EXPECT_EQ(after.recording, before.recording);
        EXPECT_EQ(after.original, before.original);
    }
}

using SaveKeepsThePodcast = PeerTest<Peer>;

TEST_P(SaveKeepsThePodcast, ChaptersDatesAndPeopleReadAsBefore)
{
    const Peer& peer = GetParam();
    TempFolder folder;
    const auto coverPath = folder.Path("cover.jpg");
    ASSERT_FALSE(MakeCover(coverPath).empty()) << "ffmpeg made no cover";
    const auto original = folder.Path("original.mp3");
    WriteFile(original, Mp3Audio());
    ASSERT_TRUE(peer.writer.make(original, coverPath)) << peer.writer.name << " could not tag the file";
    const std::optional<PodcastView> before = ReadPodcast(peer.reader.name, original);
    ASSERT_TRUE(before);
    ASSERT_FALSE(before->recording.empty()) << "the reader found no date before the save";
    const std::optional<std::vector<std::string>> reference =
        peer.reader.name == "ffprobe" ? FfprobeChaptersOfVersion3(folder, original) : std::nullopt;

    for (const bool editTitle : {false, true}) {
        SCOPED_TRACE(editTitle ? "title changed" : "no edit");
        const auto path = folder.Path("saved.mp3");
        WriteFile(path, ReadFile(original));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        if (editTitle)
            tag.SetTitle("Another Episode");
        ASSERT_TRUE(tag.WriteTag(path));
        ASSERT_EQ(tag.ReadTag(path) ? tag.Version() : 0, 3);
        const std::optional<PodcastView> after = ReadPodcast(peer.reader.name, path);
        ASSERT_TRUE(after);
        ExpectReadAsBefore(peer.reader.name, *before, *after, reference);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveKeepsThePodcast, testing::ValuesIn(Peers()), PeerName());

}  // namespace

}  // namespace interop
