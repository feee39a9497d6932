#include "PeerWriters.h"

#include "PeerText.h"
#include "Programs.h"

#include <cstdio>
#include <utility>

namespace interop {

namespace {

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;
// Command-line texts are read as UTF-8 under this locale.
const std::vector<std::string> kUtf8Locale = {"LC_ALL=C.UTF-8"};

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (const char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex;
}

// Adds the option and its value when the value is not empty.
void Option(std::vector<std::string>& args, const std::string& option, const std::string& value)
{
    if (!value.empty()) {
        args.push_back(option);
        args.push_back(Latin1ToUtf8(value));
    }
}

std::string MissingProgram(const std::string& program)
{
    return FindProgram(program) ? "" : "the " + program + " command";
}

// Every frame in the Latin-1 encoding, with mutagen's own padding.
bool WriteWithMutagen(const std::string& path, const TheirFields& f, int version)
{
    std::vector<std::string> args = {kPython, kScripts + "/write_with_mutagen.py", path, std::to_string(version)};
    const std::pair<const char*, std::string> frames[] = {
        {"TIT2", f.title}, {"TPE1", f.artist}, {"TALB", f.album}, {"TRCK", f.track},
        {"TYER", f.year},  {"TCON", f.genre},
        {"COMM", f.comment.empty() ? "" : f.commentDescription + std::string(1, '\0') + f.comment},
    };
    for (const auto& [id, text] : frames) {
        if (!text.empty()) {
            args.emplace_back(id);
            args.push_back(Hex(text));
        }
    }
    return Run(args).exitCode == 0;
}

// "--encoding latin1" keeps the texts in Latin-1, "--non-std-genres"
// writes the genre text as given, "--recording-date" is the date a
// version-3 tag keeps in "TYER".
bool WriteWithEyeD3(const std::string& path, const TheirFields& f, int version)
{
    std::vector<std::string> args = {"eyeD3", version == 3 ? "--to-v2.3" : "--to-v2.4", "--encoding", "latin1",
                                     "--non-std-genres"};
    Option(args, "-t", f.title);
    Option(args, "-a", f.artist);
    Option(args, "-A", f.album);
    const std::size_t slash = f.track.find('/');
    Option(args, "-n", f.track.substr(0, slash));
    Option(args, "-N", slash == std::string::npos ? "" : f.track.substr(slash + 1));
    Option(args, "--recording-date", f.year);
    Option(args, "-G", f.genre);
    Option(args, "--add-comment", f.comment.empty() ? "" : f.comment + ":" + f.commentDescription + ":eng");
    args.push_back(path);
    return Run(args, kUtf8Locale).exitCode == 0;
}

// id3lib writes version 3 only, converting the texts from the locale's
// UTF-8 to Latin-1; "-2" leaves out the ID3v1 tag it would add at the end.
bool WriteWithId3v2(const std::string& path, const TheirFields& f)
{
    std::vector<std::string> args = {"id3v2", "-2"};
    Option(args, "-t", f.title);
    Option(args, "-a", f.artist);
    Option(args, "-A", f.album);
    Option(args, "-T", f.track);
    Option(args, "-y", f.year);
    Option(args, "--TCON", f.genre);
    Option(args, "-c", f.comment.empty() ? "" : f.commentDescription + ":" + f.comment + ":eng");
    args.push_back(path);
    return Run(args, kUtf8Locale).exitCode == 0;
}

// ffmpeg writes a new file. It writes a text that is not plain ASCII in
// UTF-16, and a "comment" as a user-defined text ("TXXX"), not as "COMM".
bool WriteWithFfmpeg(const std::string& path, const TheirFields& f, int version)
{
    const std::string input = path + ".untagged.mp3";
    if (std::rename(path.c_str(), input.c_str()) != 0)
        return false;
    std::vector<std::string> args = {"ffmpeg", "-v", "error", "-y", "-i", input, "-c", "copy",
                                     "-id3v2_version", std::to_string(version)};
    const std::pair<const char*, std::string> keys[] = {
        {"title", f.title}, {"artist", f.artist}, {"album", f.album},    {"track", f.track},
        {"date", f.year},   {"genre", f.genre},   {"comment", f.comment},
    };
    for (const auto& [key, text] : keys)
        Option(args, "-metadata", text.empty() ? "" : key + ("=" + text));
    args.push_back(path);
    const bool written = Run(args, kUtf8Locale).exitCode == 0;
    std::remove(input.c_str());
    return written;
}

}  // namespace

const std::vector<PeerWriter>& PeerWriters()
{
    static const std::vector<PeerWriter> writers = {
        {"mutagen v2.3", [] { return PythonHas("mutagen") ? "" : std::string("python3-mutagen"); },
         [](const std::string& p, const TheirFields& f) { return WriteWithMutagen(p, f, 3); }, 3, true, true},
        {"mutagen v2.4", [] { return PythonHas("mutagen") ? "" : std::string("python3-mutagen"); },
         [](const std::string& p, const TheirFields& f) { return WriteWithMutagen(p, f, 4); }, 4, true, true},
        {"eyeD3 v2.3", [] { return MissingProgram("eyeD3"); },
         [](const std::string& p, const TheirFields& f) { return WriteWithEyeD3(p, f, 3); }, 3, true, true},
        {"eyeD3 v2.4", [] { return MissingProgram("eyeD3"); },
         [](const std::string& p, const TheirFields& f) { return WriteWithEyeD3(p, f, 4); }, 4, true, true},
        {"id3v2 v2.3", [] { return MissingProgram("id3v2"); }, WriteWithId3v2, 3, true, true},
        {"ffmpeg v2.3", [] { return MissingProgram("ffmpeg"); },
         [](const std::string& p, const TheirFields& f) { return WriteWithFfmpeg(p, f, 3); }, 3, false, false},
        {"ffmpeg v2.4", [] { return MissingProgram("ffmpeg"); },
         [](const std::string& p, const TheirFields& f) { return WriteWithFfmpeg(p, f, 4); }, 4, false, false},
    };
    return writers;
}

}  // namespace interop
