#include "PeerReaders.h"

#include "MutagenFields.h"
#include "PeerText.h"
#include "Programs.h"

#include <string_view>
#include <utility>

namespace interop {

namespace {

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;

// The frame ids of the seven fields, under our names.
const std::map<std::string, std::string> kOurFrames = {
    {"TIT2", "title"}, {"TPE1", "artist"}, {"TALB", "album"}, {"TRCK", "track"},
    {"TYER", "year"},  {"TCON", "genre"},  {"COMM", "comment"},
};

std::string MissingProgram(const std::string& program)
{
    return FindProgram(program) ? "" : "the " + program + " command";
}

// Where a comment's language and description are ours (English, none), it
// is "comment"; otherwise its key tells them, so that it cannot pass for ours.
void AddComment(PeerView& view, const std::string& language, const std::string& description,
                const std::string& text)
{
    const bool ours = language == "eng" && description.empty();
    view.fields[ours ? "comment" : "comment[" + language + "][" + description + "]"] = text;
}

void AddFrame(PeerView& view, const std::string& id, const std::string& text)
{
    const auto ours = kOurFrames.find(id);
    view.fields[ours == kOurFrames.end() ? id : ours->second] = text;
}

// The output of read_with_mutagen.py and read_with_eyed3.py.
std::optional<PeerView> ParseFrameLines(const RunResult& run)
{
    if (run.exitCode != 0)
        return std::nullopt;
    PeerView view;
    const auto lines = Split(run.out, '\n');
    if (lines.empty() || lines[0] == "none")
        return view;
    const auto head = Split(lines[0], '\t');
    if (head.size() != 2 || head[0] != "tag")
        return std::nullopt;
    view.hasTag = true;
    view.version = head[1];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        auto fields = Split(lines[i], '\t');
        const std::string id = fields[0];
        std::vector<std::string> texts;
        for (std::size_t k = 1; k < fields.size(); ++k)
            texts.push_back(FromHex(fields[k]));
        if (id == "COMM" && texts.size() >= 3) {
            AddComment(view, texts[0], texts[1], texts[2]);
            continue;
        }
        // Several texts in one frame are the zero-separated values of ID3v2.4.
        std::string joined;
        for (std::size_t k = 0; k < texts.size(); ++k)
            joined += (k ? std::string(1, '\0') : "") + texts[k];
        AddFrame(view, id, joined);
    }
    return view;
}

std::optional<PeerView> ReadWithMutagen(const std::string& path)
{
    return ParseFrameLines(Run({kPython, kScripts + "/read_with_mutagen.py", path}));
}

std::string EyeD3Missing()
{
    return PythonHas("eyed3") ? "" : "eyed3 (the eyed3 module of " + kPython + ")";
}

std::optional<PeerView> ReadWithEyeD3(const std::string& path)
{
    return ParseFrameLines(Run({kPython, kScripts + "/read_with_eyed3.py", path}));
}

// ffprobe prints texts in UTF-8 whatever the tag's encoding. It shows a version-3 TYER as
// "date". Tags of every kind land in one list, so a tag with no frame
// looks like none.
std::optional<PeerView> ReadWithFfprobe(const std::string& path)
{
    const auto run = Run({"ffprobe", "-v", "error", "-show_entries", "format_tags", "-of",
                          "default=noprint_wrappers=1", path});
    if (run.exitCode != 0)
        return std::nullopt;
    static const std::map<std::string, std::string> names = {
        {"title", "title"}, {"artist", "artist"}, {"album", "album"},  {"track", "track"},
        {"date", "year"},   {"genre", "genre"},   {"comment", "comment"},
    };
    PeerView view;
    for (const std::string& line : Split(run.out, '\n')) {
        if (line.rfind("TAG:", 0) != 0)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string key = line.substr(4, equals - 4);
        const auto ours = names.find(key);
        view.fields[ours == names.end() ? "ffprobe:" + key : ours->second] = line.substr(equals + 1);
    }
    view.hasTag = !view.fields.empty();
    return view;
}

// exiftool prints texts in UTF-8 ("-charset utf8", its default, spelled
// out), but a character above U+FFFF of a UTF-16 text as its two
// surrogates, each encoded on its own; those are joined again. "-n" shows every value as stored,
// without naming genre numbers, and "-G1" gives each tag its group, whose
// name carries the version: "ID3v2_3".
std::optional<PeerView> ReadWithExiftool(const std::string& path)
{
    const auto run = Run({"exiftool", "-a", "-G1", "-n", "-args", "-charset", "utf8", "-ID3:all",
                          "-File:ID3Size", path});
    if (run.exitCode != 0)
        return std::nullopt;
    static const std::map<std::string, std::string> names = {
        {"Title", "title"}, {"Artist", "artist"}, {"Album", "album"},  {"Track", "track"},
        {"Year", "year"},   {"Genre", "genre"},   {"Comment", "comment"},
    };
    PeerView view;
    for (const std::string& line : Split(run.out, '\n')) {
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        const std::size_t equals = line.find('=');
        if (line[0] != '-' || colon == std::string::npos || equals == std::string::npos || colon > equals)
            return std::nullopt;
        const std::string group = line.substr(1, colon - 1);
        const std::string name = line.substr(colon + 1, equals - colon - 1);
        const std::string value = JoinSurrogatePairs(line.substr(equals + 1));
        if (group == "File" && name == "ID3Size") {
            view.hasTag = true;
            continue;
        }
        if (group.rfind("ID3v2_", 0) == 0) {
            view.hasTag = true;
            view.version = "2." + group.substr(6);
        }
        const auto ours = names.find(name);
        const bool isOurs = group == "ID3v2_3" && ours != names.end();
        view.fields[isOurs ? ours->second : group + ":" + name] = value;
    }
    return view;
}

// The id3v2 command (id3lib) prints texts in the locale's character set,
// here UTF-8. It prints a genre with its number behind it ("Rock (17)", "Jazzy (255)"),
// which is left out here, and a comment as "(description)[language]: text".
// A tag without frames it reports as no tag.
std::optional<PeerView> ReadWithId3v2(const std::string& path)
{
    const auto run = Run({"id3v2", "-R", path}, {"LC_ALL=C.UTF-8"});
    if (run.exitCode != 0)
        return std::nullopt;
    PeerView view;
    view.hasTag = true;
    for (const std::string& line : Split(run.out, '\n')) {
        if (line == path + ": No ID3 tag") {
            view.hasTag = false;
            continue;
        }
        const bool isFrame = line.size() >= 6 && line.compare(4, 2, ": ") == 0 && line.rfind(path, 0) != 0 &&
                             line.rfind("Filename:", 0) != 0;
        if (!isFrame)
            continue;
        const std::string id = line.substr(0, 4);
        const std::string value = line.substr(6);
        if (id == "COMM") {
            const std::size_t close = value.find(")[");
            const std::size_t end = value.find("]: ", close);
            if (value.empty() || value[0] != '(' || close == std::string::npos || end == std::string::npos)
                return std::nullopt;
            AddComment(view, value.substr(close + 2, end - close - 2), value.substr(1, close - 1),
                       value.substr(end + 3));
        } else {
            AddFrame(view, id, id == "TCON" ? WithoutGenreNumber(value) : value);
        }
    }
    return view;
}

}  // namespace

const std::vector<PeerReader>& PeerReaders()
{
    static const std::vector<PeerReader> readers = {
        {"mutagen", MutagenMissing, ReadWithMutagen},
        {"ffprobe", [] { return MissingProgram("ffprobe"); }, ReadWithFfprobe},
        {"exiftool", [] { return MissingProgram("exiftool"); }, ReadWithExiftool},
        {"eyeD3", EyeD3Missing, ReadWithEyeD3},
        {"id3v2", [] { return MissingProgram("id3v2"); }, ReadWithId3v2},
    };
    return readers;
}

}  // namespace interop
