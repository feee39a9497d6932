/*
 * Offers a list of ways to put an ID3v2 tag on an untagged MP3 file, some through other taggers
 * and some from bytes assembled here. Each entry pairs a check that names what is missing with a
 * writer that changes the file at a path and returns whether it worked. NeedMutagen and
 * NeedProgram supply the checks, while Mutagen, Program and ByHand turn a recipe into a writer.
 * Building the list runs no program; that waits until an entry's function is called. Ask the check
 * first, since a writer does not look for its program.
 */
#include "RealWorldFiles.h"

#include "PeerText.h"
#include "Programs.h"

#include "TagFixtures.h"

#include <cstdio>

namespace interop {

namespace {

using namespace fixtures;
using namespace std::string_literals;

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;
// Command-line texts are read as UTF-8 under this locale.
const std::vector<std::string> kUtf8Locale = {"LC_ALL=C.UTF-8"};

std::string NeedMutagen()
{
    return PythonHas("mutagen") ? "" : "python3-mutagen";
}

// Mutagen is required even for files another program tags, and it is reported first when both are
// missing.
std::function<std::string()> NeedProgram(const std::string& program)
{
    return [program] {
        const std::string mutagen = NeedMutagen();
        if (!mutagen.empty())
            return mutagen;
        return FindProgram(program) ? std::string() : "the " + program + " command";
    };
}

// The texts are UTF-8 in JSON (see write_with_mutagen.py).
std::function<bool(const std::string&)> Mutagen(int version, int encoding, const std::string& json)
{
    // Captured by value, because the returned function outlives the arguments it was made from.
    return [=](const std::string& path) {
        return Run({kPython, kScripts + "/write_with_mutagen.py", path, std::to_string(version),
                    std::to_string(encoding), json})
                   .exitCode == 0;
    };
}

// Without rewrites the command edits the file in place and takes the path as its last word. With
// rewrites it reads one file and writes another, and args must begin with exactly five words
// ending in "-i".
std::function<bool(const std::string&)> Program(std::vector<std::string> args, bool rewrites = false)
{
    return [=](const std::string& path) {
        std::vector<std::string> command = args;
        if (!rewrites) {
            command.push_back(path);
            return Run(command, kUtf8Locale).exitCode == 0;
        }
        // ffmpeg writes a new file from the untagged one.
        const std::string input = path + ".untagged.mp3";
        // The result has to appear at the same path, and ffmpeg cannot read and write one file at
        // once, so the input moves aside first.
        if (std::rename(path.c_str(), input.c_str()) != 0)
            return false;
        // Index 5 is the place right after "ffmpeg -v error -y -i"; a word added before "-i" would
        // part the option from its file.
        command.insert(command.begin() + 5, input);
        command.push_back(path);
        const bool written = Run(command, kUtf8Locale).exitCode == 0;
        // Done after a failed run too, so the renamed input is not left behind.
        std::remove(input.c_str());
        return written;
    };
}

// A tag put in front of the file's audio.
std::function<bool(const std::string&)> ByHand(const std::string& tag)
{
    return [tag](const std::string& path) {
        // The audio is read in full before WriteFile is called, so the same path can serve as
        // source and target.
        WriteFile(path, tag + ReadFile(path));
        return true;
    };
}

// Written with encoding 0, so each character here has to exist in Latin-1; a dash such as "—"
// would not fit.
const std::string kLatin1Json =
    R"({"TIT2": ["Café au lait ½"], "TPE1": ["Sigur Rós"], "TALB": ["Ágætis byrjun"], "TRCK": ["3/12"],)"
    R"( "TYER": ["1999"], "TCON": ["(17)Rock"], "COMM": [["", "Nice é"]]})";
// The note sign lies above U+FFFF and takes a surrogate pair in UTF-16. Only the comment with an
// empty description is the plain one; "iTunNORM" marks the other as machine data.
const std::string kUnicodeJson3 =
    R"({"TIT2": ["Café del Mar — Ibiza"], "TPE1": ["Energy 52"], "TALB": ["Café ☕ Sessions 🎵"],)"
    R"( "TRCK": ["3/12"], "TYER": ["1993"], "TCON": ["Trance"],)"
    R"( "COMM": [["", "Nice one “live”"], ["iTunNORM", " 0000021D 00000230"]]})";
// Version 4 allows several values in one text frame, hence two artists and two genres, and TDRC
// holds a full date where TYER holds a year.
const std::string kUnicodeJson4 =
    R"({"TIT2": ["Café del Mar — Ibiza"], "TPE1": ["Energy 52", "Paul van Dyk"], "TALB": ["Café ☕ Sessions 🎵"],)"
    R"( "TRCK": ["3/12"], "TDRC": ["1993-06-01"], "TCON": ["17", "Trance"],)"
    R"( "COMM": [["iTunNORM", " 0000021D 00000230"], ["", "Nice one “live”"], ["iTunSMPB", " 00000000"]]})";

// What the issue's user saw turn into question marks.
const std::string kScriptsJson =
    R"({"TIT2": ["Группа крови"], "TPE1": ["Кино"], "TALB": ["Łódź — Żółć"], "TRCK": ["1"],)"
    R"( "TYER": ["1988"], "TCON": ["Рок"], "COMM": [["", "東京 שלום Καλημέρα 🎵"]]})";

// A comment argument reads text:description:language, and the first one gives its text alone. The
// date is left to each entry, since the entries set it through different options.
const std::vector<std::string> kEyeD3Fields = {
    "-t", "Café del Mar — Ibiza", "-a", "Energy 52", "-A", "Café Sessions", "-n", "3", "-N", "12",
    "-G", "Trance", "--add-comment", "Nice one", "--add-comment", " 0000021D:iTunNORM:eng"};
// These apply to the output file, so they have to follow the input and precede the output path.
const std::vector<std::string> kFfmpegFields = {
    "-metadata", "title=Café del Mar — Ibiza", "-metadata", "artist=Energy 52", "-metadata",
    "album=Café Sessions",   "-metadata", "track=3/12",        "-metadata", "date=1993",
    "-metadata", "genre=Trance", "-metadata", "comment=Nice one"};

// The words of a stay in front, which keeps the opening that Program counts on for ffmpeg.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Version-2 frames: a three-character id, a three-byte size.
std::string Version2Tag()
{
    // The first byte of each text is its encoding, 0 for Latin-1 and 1 for UTF-16. The s suffix
    // keeps zero bytes that a plain C string would end at. "\0" stands apart from "3/12" because
    // "\03" would be read as one octal escape.
    return TagOf(2, FrameV22("TT2", "\x01"s + Utf16LE(u"Caf\u00e9 \u2014 two")) + FrameV22("TP1", "\0Artist"s) +
                        FrameV22("TAL", "\0Album"s) + FrameV22("TRK", "\0" "3/12"s) + FrameV22("TYE", "\0" "1993"s) +
                        FrameV22("TCO", "\0(17)"s) + FrameV22("COM", "\0eng\0Nice"s) + std::string(32, '\0'));
}

// Unsynchronised as a whole: UTF-16 little-endian puts FF 00 behind every
// ÿ, which the tag's writer followed with a zero byte of its own.
std::string UnsynchronisedTag()
{
    // The frames are built before the zero bytes go in, so their sizes count the original data,
    // and a reader has to undo the whole tag before it walks the frames. Flag 0x80 announces this.
    const std::string frames = Frame("TIT2", "\x01"s + Utf16LE(u"\u00ffes \u00ffes")) + Frame("TPE1", "\0\xFF\xFF"s) +
                               Frame("TALB", "\0Album"s) + Frame("COMM", "\0eng\0\xFFnd"s);
    return TagOf(3, Unsynchronise(frames), 0x80);
}

// An extended header of ten bytes (its size, flags with the CRC bit, the
// padding size) and the four bytes of the CRC.
std::string ExtendedHeaderTag()
{
    // The size 10 leaves out its own four bytes: two of flags, four of padding size and four of
    // CRC. The first frame therefore starts 14 bytes in.
    const std::string extended = Bytes({0, 0, 0, 10, 0x80, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78});
    return TagOf(3, extended + Frame("TIT2", "\0Extended"s) + Frame("TPE1", "\0Artist"s) + std::string(20, '\0'),
                 0x40);
}

// A version-4 extended header and a footer, the tag's size again at its end.
std::string FooterTag()
{
    // Unlike in version 3, the size counts itself: four bytes of size, one of flag count and one
    // of flags make 6.
    const std::string body = SevenBitGroups(6) + Bytes({1, 0}) + FrameV24("TIT2", "\x03"s + Utf8(u"Caf\u00e9 footer")) +
                             FrameV24("TPE1", "\0Artist"s) + FrameV24("TDRC", "\0" "2004-05-06T10:20"s);
    // 0x50 joins 0x40 for the extended header and 0x10 for the footer. Both sizes cover the body
    // alone, and no padding may stand before a footer.
    return TagOf(4, body, 0x50) + "3DI" + Bytes({4, 0, 0x50}) + SevenBitGroups(static_cast<std::uint32_t>(body.size()));
}

// Plain 32-bit frame sizes in a version-4 tag, as some writers store them.
std::string PlainSizesTag()
{
    // With its encoding byte the frame holds 135 bytes, stored as 00 00 00 87; the low seven bits
    // of 87 would give only 7. Below 128 both readings agree and the case would test nothing.
    const std::string title = "A title of more than 127 bytes, so that its size read in 7-bit groups "
                              "lands in the middle of the text and not on the next frame header";
    return TagOf(4, Frame("TIT2", "\0"s + title) + Frame("TPE1", "\x03"s + Utf8(u"Bj\u00f6rk")) +
                        Frame("TCON", "\0" "17\0Trance"s) + Frame("COMM", "\0eng\0Plain"s) + std::string(10, '\0'));
}

// Each frame unsynchronised on its own, with its data length in front.
std::string UnsynchronisedFramesTag()
{
    const auto frame = [](const std::string& id, const std::string& data) {
        // The length counts the data before zero bytes are added, and 0x03 joins the flags for
        // unsynchronisation (0x02) and for the data length (0x01).
        return FrameV24(id, SevenBitGroups(static_cast<std::uint32_t>(data.size())) + Unsynchronise(data), 0, 0x03);
    };
    // "\xFF" is split from "F title" because a hexadecimal escape would swallow the F.
    return TagOf(4, frame("TIT2", "\0\xFF" "F title"s) + frame("TPE1", "\x01"s + Utf16LE(u"\u00ff artist")));
}

const std::string kOutOfList = "Genre numbers beyond the list keep their text (\"(255)\"); mutagen names them Unknown";

}  // namespace

// The names match the keys under which PeerView holds the seven fields, so a new spelling has to
// be made in both places.
const std::vector<std::string>& FieldNames()
{
    static const std::vector<std::string> names = {"title", "artist", "album", "track", "year", "genre", "comment"};
    return names;
}

const std::vector<RealWorldFile>& RealWorldFiles()
{
    // Built on the first call from the constants above, so that call must come after this file's
    // globals are initialised, which another file's global initialiser cannot count on.
    static const std::vector<RealWorldFile> files = {
        {"mutagen v2.3 Latin-1", NeedMutagen, Mutagen(3, 0, kLatin1Json)},
        {"mutagen v2.3 UTF-16 with machine comments", NeedMutagen, Mutagen(3, 1, kUnicodeJson3)},
        {"mutagen v2.4 Latin-1", NeedMutagen,
         Mutagen(4, 0, R"({"TIT2": ["Caf\u00e9"], "TPE1": ["A", "B"], "TDRC": ["2001-02-03"], "TCON": ["17"],)"
                       R"( "COMM": [["", "Four"]]})")},
        {"mutagen v2.3 UTF-16 in many scripts", NeedMutagen, Mutagen(3, 1, kScriptsJson)},
        {"mutagen v2.4 UTF-8 in many scripts", NeedMutagen, Mutagen(4, 3, kScriptsJson)},
        {"mutagen v2.4 UTF-16", NeedMutagen, Mutagen(4, 1, kUnicodeJson4)},
        {"mutagen v2.4 UTF-16 big-endian", NeedMutagen, Mutagen(4, 2, kUnicodeJson4)},
        {"mutagen v2.4 UTF-8", NeedMutagen, Mutagen(4, 3, kUnicodeJson4)},
        {"mutagen v2.3 described comment alone", NeedMutagen,
         Mutagen(3, 0, R"({"TIT2": ["Described"], "COMM": [["Tool", "Ripped by a tool"]]})")},
        {"eyeD3 v2.3 UTF-16", NeedProgram("eyeD3"),
         Program(Joined({"eyeD3", "--to-v2.3", "--encoding", "utf16", "--recording-date", "1993"}, kEyeD3Fields))},
        {"eyeD3 v2.4", NeedProgram("eyeD3"),
         Program(Joined({"eyeD3", "--to-v2.4", "--recording-date", "1993-06-01"}, kEyeD3Fields))},
        {"eyeD3 v2.4 release year", NeedProgram("eyeD3"),
         Program(Joined({"eyeD3", "--to-v2.4", "--release-year", "1993"}, kEyeD3Fields))},
        {"id3v2 genre by number", NeedProgram("id3v2"),
         Program({"id3v2", "-2", "-t", "Café au lait", "-a", "Artist", "-A", "Album", "-T", "3/12", "-y", "1999",
                  "-g", "17", "-c", "Nice"})},
        {"ffmpeg v2.3", NeedProgram("ffmpeg"),
         Program(Joined({"ffmpeg", "-v", "error", "-y", "-i", "-c", "copy", "-id3v2_version", "3"}, kFfmpegFields), true),
         false},
        {"ffmpeg v2.4", NeedProgram("ffmpeg"),
         Program(Joined({"ffmpeg", "-v", "error", "-y", "-i", "-c", "copy", "-id3v2_version", "4"}, kFfmpegFields), true),
         false},
        // mutagen writes versions 3 and 4 only.
        {"by hand v2.2", NeedMutagen, ByHand(Version2Tag())},
        {"by hand v2.3 unsynchronised", NeedMutagen, ByHand(UnsynchronisedTag())},
        {"by hand v2.3 extended header", NeedMutagen, ByHand(ExtendedHeaderTag())},
        {"by hand v2.4 extended header and footer", NeedMutagen, ByHand(FooterTag())},
        {"by hand v2.4 plain frame sizes", NeedMutagen, ByHand(PlainSizesTag())},
        {"by hand v2.4 unsynchronised frames", NeedMutagen, ByHand(UnsynchronisedFramesTag())},
        {"by hand v2.3 genre outside the list", NeedMutagen,
         ByHand(Tag(Frame("TIT2", "\0Unknown genre"s) + Frame("TCON", "\0(255)"s))),
         true,
         {{"genre", "(255)", kOutOfList}}},
    };
    return files;
}

}  // namespace interop
