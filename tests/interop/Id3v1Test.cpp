// The ID3v1 tag at the end of files made by other programs (the id3v2
// command and eyeD3 write both tags): after a Save of the title, the
// readers of ID3v1 tags read the new title from it; after a Remove, no
// reader finds a title in either tag.
#include "MutagenFields.h"
#include "PeerReaders.h"
#include "Programs.h"
#include "SampleAudio.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace interop {

namespace {

using fixtures::TempFolder;
using fixtures::WriteFile;

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;

std::string Missing(bool present, const std::string& what)
{
    return present ? "" : what;
}

std::string EyeD3CommandMissing()
{
    return Missing(FindProgram("eyeD3").has_value(), "the eyeD3 command");
}

std::string Id3v2CommandMissing()
{
    return Missing(FindProgram("id3v2").has_value(), "the id3v2 command");
}

// A program that writes both tags into a file of audio.
struct Writer {
    std::string name;
    std::string (*missing)();
    bool (*write)(const std::string& path);
};

const Writer kWriters[] = {
    {"the id3v2 command", Id3v2CommandMissing,
     [](const std::string& path) {
         return Run({"id3v2", "-t", "Old Title", "-a", "Old Artist", "-A", "Old Album", "-y", "1999", "-T", "3", "-g",
                     "17", path})
                    .exitCode == 0;
     }},
    {"eyeD3", EyeD3CommandMissing,
     [](const std::string& path) {
         for (const char* version : {"-1", "-2"})
             if (Run({"eyeD3", "--no-color", version, "-t", "Old Title", "-a", "Old Artist", "-A", "Old Album", path})
                     .exitCode != 0)
                 return false;
         return true;
     }},
};

// A reader of the ID3v1 tag: the title it reads, empty for none, or none
// when it finds no ID3v1 tag; an unexpected output fails the test.
struct Reader {
    std::string name;
    std::string (*missing)();
    std::optional<std::string> (*title)(const std::string& path);
};

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

std::string TrimmedEnd(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::optional<std::string> MutagenTitle(const std::string& path)
{
    const auto run = Run({kPython, kScripts + "/read_id3v1_with_mutagen.py", path});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    std::optional<std::string> title;
    while (std::getline(lines, line)) {
        if (line == "none")
            return std::nullopt;
        if (line.rfind("TIT2\t", 0) == 0)
            title = FromHex(line.substr(5));
    }
    return title.value_or("");
}

// "Title  : Old Title      Artist: ..." in its section "id3v1 tag info".
std::optional<std::string> Id3v2CommandTitle(const std::string& path)
{
    const auto run = Run({"id3v2", "-l", path}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    if (run.out.find("id3v1 tag info") == std::string::npos)
        return std::nullopt;
    const std::string label = "Title  : ";
    const std::size_t at = run.out.find(label);
    EXPECT_NE(at, std::string::npos) << run.out;
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t start = at + label.size();
    return TrimmedEnd(run.out.substr(start, std::min<std::size_t>(30, run.out.find("Artist:", start) - start)));
}

std::optional<std::string> EyeD3Title(const std::string& path)
{
    const auto run = Run({"eyeD3", "--no-color", "-1", path});
    if ((run.out + run.err).find("No ID3 v1.x tag found") != std::string::npos)
        return std::nullopt;
    EXPECT_NE(run.out.find("ID3 v1"), std::string::npos) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("title: ", 0) == 0)
            return TrimmedEnd(line.substr(7));
    return "";
}

const Reader kReaders[] = {
    {"mutagen's ParseID3v1", MutagenMissing, MutagenTitle},
    {"id3v2 -l", Id3v2CommandMissing, Id3v2CommandTitle},
    {"eyeD3 -1", EyeD3CommandMissing, EyeD3Title},
};

// Runs the check on a file with both tags from each writer, read by each
// reader, skipping what is not installed.
template <class Check>
void ForEachWriterAndReader(Check check)
{
    if (!SampleAudio())
        GTEST_SKIP() << "needs lame, for the audio";
    TempFolder folder;
    const std::string path = folder.Path("song.mp3");
    int ran = 0;
    for (const Writer& writer : kWriters) {
        if (!writer.missing().empty())
            continue;
        for (const Reader& reader : kReaders) {
            if (!reader.missing().empty())
                continue;
            SCOPED_TRACE(writer.name + "'s file, read by " + reader.name);
            WriteFile(path, *SampleAudio());
            ASSERT_TRUE(writer.write(path));
            ASSERT_EQ(reader.title(path), std::optional<std::string>("Old Title"));
            check(path, reader);
            ++ran;
        }
    }
    if (ran == 0)
        GTEST_SKIP() << "needs the id3v2 command or eyeD3, and mutagen, id3v2 or eyeD3 to read";
}

TEST(Id3v1Peers, ASavedTitleIsReadFromTheId3v1Tag)
{
    ForEachWriterAndReader([](const std::string& path, const Reader& reader) {
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        ASSERT_TRUE(tag.HasId3v1());
        tag.SetTitle("New Title");
        ASSERT_TRUE(tag.WriteTag(path));
        EXPECT_EQ(reader.title(path), std::optional<std::string>("New Title"));
    });
}

TEST(Id3v1Peers, AfterARemovalNoPeerReadsATitle)
{
    ForEachWriterAndReader([](const std::string& path, const Reader& reader) {
        TID3v2 tag;
        ASSERT_TRUE(tag.RemoveTag(path));
        EXPECT_EQ(reader.title(path), std::nullopt);
        for (const PeerReader& peer : PeerReaders()) {
            if (!peer.missing().empty())
                continue;
            SCOPED_TRACE(peer.name);
            const auto view = peer.read(path);
            ASSERT_TRUE(view) << peer.name << " failed on the file";
            EXPECT_EQ(view->fields.count("title"), 0u);
        }
    });
}

}  // namespace

}  // namespace interop
