/*
 * Describes external programs that tag an MP3 with many frames, as pairs of a check and a command
 * to run. Building the list starts no program; that happens when a test calls missing or make.
 * MakeCoverAndLyrics has to run before make, because the eyeD3 command names both files it leaves.
 */
#include "LibraryFiles.h"

#include "Programs.h"

#include "TagFixtures.h"

namespace interop {

namespace {

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;

// Mutagen is required even for the other writers, since KeptFramesTest reads their files with it.
// Only the first thing missing is reported.
std::string Missing(const std::vector<std::string>& programs)
{
    if (!PythonHas("mutagen"))
        return "python3-mutagen";
    for (const std::string& program : programs)
        if (!FindProgram(program))
            return "the " + program + " command";
    return {};
}

// The path must contain a slash: "/tmp/a/cover.jpg" gives "/tmp/a/lyrics.txt".
std::string LyricsBeside(const std::string& cover)
{
    return cover.substr(0, cover.rfind('/')) + "/lyrics.txt";
}

LibraryWriter Mutagen(const std::string& name, int version, int encoding)
{
    return {name, version, [] { return Missing({"ffprobe", "exiftool"}); },
            [=](const std::string& path, const std::string& cover) {
                // The captures are copies, as this runs long after Mutagen has returned.
                return Run({kPython, kScripts + "/write_library_file_with_mutagen.py", path, std::to_string(version),
                            std::to_string(encoding), cover})
                           .exitCode == 0;
            }};
}

LibraryWriter Command(const std::string& name, int version, const std::string& program,
                      std::function<std::vector<std::string>(const std::string& cover)> args)
{
    return {name, version, [program] { return Missing({program, "ffprobe", "exiftool"}); },
            [=](const std::string& path, const std::string& cover) {
                // The arguments are built per call because the cover's path is known only then;
                // the file to tag goes last.
                std::vector<std::string> command = args(cover);
                command.push_back(path);
                return Run(command, {"LC_ALL=C.UTF-8"}).exitCode == 0;
            }};
}

LibraryWriter EyeD3(int version)
{
    const std::string name = "eyeD3 v2." + std::to_string(version);
    return Command(name, version, "eyeD3", [version](const std::string& cover) {
        // Colons separate the parts of an argument, so the one in the URL is escaped with a
        // backslash. Track 3 of 12 must stay in step with the "3/12" that KeptFramesTest expects.
        return std::vector<std::string>{
            "eyeD3", "--to-v2." + std::to_string(version), "-t", "Morning Song", "-a", "The Lumbrels", "-A",
            "First Light", "-n", "3", "-N", "12", "-d", "1", "-D", "2", "--recording-date", "1992-03-15", "-G", "Rock",
            "--add-comment", "Nice one", "--add-comment", " 0000021D:iTunNORM:eng", "--add-lyrics",
            LyricsBeside(cover) + ":", "--add-image", cover + ":FRONT_COVER:Cover", "--user-text-frame",
            "REPLAYGAIN_TRACK_GAIN:-6.48 dB", "--unique-file-id", "http\\://musicbrainz.org:2f3e-5a",
            "--add-popularity", "user@example.org:196:7", "--album-artist", "Various Artists", "--composer", "Zoë"};
    });
}

}  // namespace

const std::vector<LibraryWriter>& LibraryWriters()
{
    static const std::vector<LibraryWriter> writers = {
        Mutagen("mutagen v2.3 UTF-16", 3, 1),
        Mutagen("mutagen v2.4 UTF-8", 4, 3),
        Mutagen("mutagen v2.4 UTF-16 big-endian", 4, 2),
        EyeD3(3),
        EyeD3(4),
        // id3v2 0.1.12 lists APIC, POPM and UFID among its options but
        // writes nothing for them: its files carry no cover, rating or file id.
        Command("id3v2 v2.3", 3, "id3v2",
                [](const std::string&) {
                    // The cover is unused here. The described comment has its description first,
                    // where eyeD3 takes the text first.
                    return std::vector<std::string>{
                        "id3v2", "-2", "-t", "Morning Song", "-a", "The Lumbrels", "-A", "First Light", "-T",
                        "3/12", "-y", "1992", "--TDAT", "1503", "-g", "17", "-c", "Nice one", "--TPOS", "1/2",
                        "--TCOM", "Zoe", "--TPE2", "Various Artists", "--TXXX", "REPLAYGAIN_TRACK_GAIN:-6.48 dB",
                        "--USLT", "La la la", "--COMM", "iTunNORM: 0000021D:eng"};
                }),
    };
    return writers;
}

std::string MakeCoverAndLyrics(const std::string& coverPath)
{
    // The bytes E2 80 94 are a dash in UTF-8 that Latin-1 lacks, so the lyrics hold a character
    // beyond that set.
    fixtures::WriteFile(LyricsBeside(coverPath), "La la la\nLa la \xE2\x80\x94 lumbrel\n");
    const auto run = Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=32x32", "-frames:v", "1",
                          coverPath});
    // An empty result is the failure signal the caller tests for; the lyrics file is there even
    // then.
    return run.exitCode == 0 ? fixtures::ReadFile(coverPath) : std::string();
}

}  // namespace interop
