/*
 * Sets fields on a TID3v2 object, writes or removes tags in small files in temporary folders, and
 * compares the resulting files with expected bytes. A tag under test goes in front of the same
 * block of audio, so a shifted, lost or added byte shows up in the comparison. Expected tags are
 * put together from the fixture builders, while some are spelled out as raw bytes so that the
 * layout does not rest on the builders alone. Where a call must be refused, the tests check that
 * the file still holds its old bytes, and many also list the folder to catch a file left behind.
 */
#include "tag/ID3v2.h"
#include "tag/format/TagLayout.h"

#include "AsUser.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace fixtures;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// What a folder holds after a rewrite: nothing of its own beside the file.
const std::vector<std::string> kJustTheFile = {"a.mp3"};

// With the title "ABC" this gives the 24-byte tag several tests count on: 10 bytes of header, 10
// of frame header, 1 encoding byte and 3 of text.
TID3v2 TitleOnly(const std::string& title)
{
    TID3v2 tag;
    tag.SetTitle(title);
    return tag;
}

// Shared by the tests as the part of a file that no write or removal may alter; the comparisons
// use its size to find where a tag ends.
const std::string kAudio = Audio(5000);

// Fields set on a fresh tag, and the frames that writing it into an
// untagged file must put between the header and the audio.
struct WrittenFrames {
    // Given to SCOPED_TRACE, so a failure inside the shared helper says which row it came from.
    std::string name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything.
    void (*fill)(TID3v2&);
    // The frames alone, without the tag header; an empty string means the file must come out
    // untagged.
    std::string frames;
};

// Builds the expected header from the size of the frames, so padding or an extra frame in the
// written tag fails the comparison. A fatal failure returns from this helper only, and the calling
// loop goes on with its next row.
void ExpectWritten(const WrittenFrames& c)
{
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kAudio);
    TID3v2 tag;
    c.fill(tag);
    // The write must report success even when no field gives a frame and the file stays as it was.
    ASSERT_TRUE(tag.WriteTag(path));
    // A tag must hold a frame: with none, the file gets no tag.
    EXPECT_EQ(ReadFile(path), (c.frames.empty() ? "" : HeaderFor(c.frames.size()) + c.frames) + kAudio);
}

TEST(WriteTag, PutsTheTagOfTheFormatInFrontOfAnUntaggedFile)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kAudio);
    TID3v2 tag = TitleOnly("ABC");
    ASSERT_TRUE(tag.WriteTag(path));
    // Spelled out without the builders: "ID3", version 3.0, no flags and a body size of 0x0E = 14,
    // then "TIT2", a size of 4, two flag bytes, encoding 0 and "ABC". The size of 4 counts the
    // encoding byte and the three letters.
    const std::string titleOnly = Bytes({0x49, 0x44, 0x33, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x54, 0x49,
                                         0x54, 0x32, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x41, 0x42, 0x43});
    EXPECT_EQ(ReadFile(path), titleOnly + kAudio);
    EXPECT_EQ(FolderNames(folder.Path("")), kJustTheFile);
    // The object still describes what was last read.
    EXPECT_FALSE(tag.Exists());
}

TEST(WriteTag, WritesOneFrameForEachFieldThatIsSet)
{
    // A frame's size leaves out its own 10-byte header. Track 7 has 2, the encoding byte and one
    // digit; the comment has 10: encoding 1, "eng" 3, the terminator of an empty description 1,
    // "hello" 5. Literals with a zero inside need the s suffix, or the string would end there.
    const WrittenFrames cases[] = {
        {"nothing set", [](TID3v2&) {}, ""},
        {"track 0 gives no frame", [](TID3v2& t) { t.SetTrack(0); }, ""},
        {"track 7", [](TID3v2& t) { t.SetTrack(7); }, Bytes({'T', 'R', 'C', 'K', 0, 0, 0, 2, 0, 0, 0, '7'})},
        {"track 255", [](TID3v2& t) { t.SetTrack(255); }, TextFrame("TRCK", "255")},
        {"comment", [](TID3v2& t) { t.SetComment("hello"); },
         Bytes({'C', 'O', 'M', 'M', 0, 0, 0, 10, 0, 0, 0}) + "eng\0hello"s},
        {"all, in slot order",
         [](TID3v2& t) {
             // The setters run in the reverse of the expected order, which shows that the frames
             // follow the slots and not the order of the calls.
             t.SetComment("C");
             t.SetGenre("G");
             t.SetYear("Y");
             t.SetTrack(1);
             t.SetAlbum("Al");
             t.SetArtist("Ar");
             t.SetTitle("T");
         },
         TextFrame("TIT2", "T") + TextFrame("TPE1", "Ar") + TextFrame("TALB", "Al") + TextFrame("TRCK", "1") +
             TextFrame("TYER", "Y") + TextFrame("TCON", "G") + Frame("COMM", "\0eng\0C"s)},
        {"bytes are written as they are",
         [](TID3v2& t) { t.SetTitle(" \xe9t\xe9\0x"s); }, TextFrame("TIT2", " \xe9t\xe9\0x"s)},
    };
    for (const WrittenFrames& c : cases)
        ExpectWritten(c);
}

TEST(WriteTag, WhatIsWrittenReadsBack)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    // The file starts with a padded tag holding another title, so reading back also shows that the
    // old title is gone.
    WriteFile(path, Tag(TextFrame("TIT2", "Old"), 500) + kAudio);
    TID3v2 tag;
    tag.SetTitle(Utf8(u"  Caf\u00e9 del Mar  "));
    tag.SetArtist(std::string(1000, 'a'));  // the longest text that reads back whole
    tag.SetAlbum(Utf8(u"\u0141\u00f3d\u017a \u2014 \u017b\u00f3\u0142\u0107"));
    tag.SetTrack(255);
    tag.SetYear("1999");
    tag.SetGenre(Utf8(u"\u30ed\u30c3\u30af \U0001F3B8"));
    tag.SetComment("Latin-1 \xa0\xff");  // bytes that are no UTF-8: their Latin-1 characters
    ASSERT_TRUE(tag.WriteTag(path));

    TID3v2 back;
    // A second object does the reading, so the values compared come from the file and not from
    // what the setters left in the first one.
    ASSERT_TRUE(back.ReadTag(path));
    EXPECT_TRUE(back.Exists());
    EXPECT_EQ(back.Version(), 3);
    // The two trailing blanks are missing from the expected text as well.
    EXPECT_EQ(back.Title(), Utf8(u"Caf\u00e9 del Mar"));  // leading blanks go on reading
    EXPECT_EQ(back.Artist(), std::string(1000, 'a'));
    EXPECT_EQ(back.Album(), tag.Album());
    EXPECT_EQ(back.Track(), 255);
    EXPECT_EQ(back.Year(), "1999");
    EXPECT_EQ(back.Genre(), tag.Genre());
    EXPECT_EQ(back.Comment(), Utf8(u"Latin-1 \u00a0\u00ff"));
    const std::string bytes = ReadFile(path);
    // Size() counts the 10-byte tag header too: it must equal everything in front of the audio,
    // which makes it the offset of the first audio byte below.
    EXPECT_EQ(back.Size(), static_cast<std::int32_t>(bytes.size() - kAudio.size()));
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(back.Size())), kAudio);
}

// A text beyond Latin-1 is written in UTF-16 little-endian with its mark and
// a terminator; the others stay as they were, so one tag may hold both.
TEST(WriteTag, WritesEachFrameInLatin1OrUtf16)
{
    // The sizes in UTF-16 are 1 for the encoding, 2 for the mark, the text, and 2 for the
    // terminator: four Cyrillic letters give 1 + 2 + 8 + 2 = 13. U+1F3B5 becomes the pair D83C
    // DFB5, stored low byte first, and gives 9. In the comment the empty description has a mark
    // and terminator of its own, so one letter gives 1 + 3 + 4 + 6 = 14.
    const WrittenFrames cases[] = {
        {"Cyrillic", [](TID3v2& t) { t.SetTitle(Utf8(u"\u041a\u0438\u043d\u043e")); },
         Bytes({'T', 'I', 'T', '2', 0, 0, 0, 13, 0, 0, 1, 0xFF, 0xFE, 0x1A, 0x04, 0x38, 0x04, 0x3D, 0x04, 0x3E, 0x04,
                0, 0})},
        {"CJK", [](TID3v2& t) { t.SetArtist(Utf8(u"\u6771\u4eac")); },
         Bytes({'T', 'P', 'E', '1', 0, 0, 0, 9, 0, 0, 1, 0xFF, 0xFE, 0x71, 0x67, 0xAC, 0x4E, 0, 0})},
        {"above U+FFFF: a surrogate pair", [](TID3v2& t) { t.SetAlbum("\xF0\x9F\x8E\xB5"); },
         Bytes({'T', 'A', 'L', 'B', 0, 0, 0, 9, 0, 0, 1, 0xFF, 0xFE, 0x3C, 0xD8, 0xB5, 0xDF, 0, 0})},
        {"Latin-1 and beyond in one text: all of it UTF-16",
         [](TID3v2& t) { t.SetTitle(Utf8(u"\u00e9\u0416")); },
         Bytes({'T', 'I', 'T', '2', 0, 0, 0, 9, 0, 0, 1, 0xFF, 0xFE, 0xE9, 0x00, 0x16, 0x04, 0, 0})},
        {"a Latin-1 character written as UTF-8 is its one byte", [](TID3v2& t) { t.SetTitle(Utf8(u"Caf\u00e9")); },
         TextFrame("TIT2", "Caf\xE9")},
        {"frames of both encodings in one tag",
         [](TID3v2& t) {
             // The encoding is chosen frame by frame: the Hebrew artist must not pull the title or
             // the track into UTF-16.
             t.SetTitle("Plain");
             t.SetArtist(Utf8(u"\u05d0"));
             t.SetTrack(3);
         },
         TextFrame("TIT2", "Plain") + Bytes({'T', 'P', 'E', '1', 0, 0, 0, 7, 0, 0, 1, 0xFF, 0xFE, 0xD0, 0x05, 0, 0}) +
             TextFrame("TRCK", "3")},
        {"the comment in encoding 1", [](TID3v2& t) { t.SetComment(Utf8(u"\u03a9")); },
         Bytes({'C', 'O', 'M', 'M', 0, 0, 0, 14, 0, 0, 1, 'e', 'n', 'g', 0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 0xA9, 0x03, 0,
                0})},
        {"bytes that are no UTF-8 are Latin-1", [](TID3v2& t) { t.SetComment("\xE9t\xE9 \xC3"); },
         Frame("COMM", "\0eng\0\xE9t\xE9 \xC3"s)},
    };
    for (const WrittenFrames& c : cases)
        ExpectWritten(c);
}

// How a write and a removal treat the old content of a file.
TEST(ReplaceTag, KeepsExactlyTheBytesBehindTheOldTag)
{
    // The new title, then what is kept of the old tag.
    const auto newTag = [](const std::string& kept = "") {
        // The 14 is the title frame: 10 bytes of header, 1 of encoding and 3 of text. The kept
        // frames come behind it and count towards the header's size; no padding is expected.
        return HeaderFor(14 + kept.size()) + TextFrame("TIT2", "ABC") + kept;
    };
    // A frame that none of the fields covers, so a write has to carry it over while the old title
    // is replaced.
    const std::string other = TextFrame("TXXX", "other");
    // 10 bytes of frame header and 10 of data make the 20 that the version 4 headers below
    // declare. A frame size under 128 has the same bytes in versions 3 and 4, so the expected
    // frame can be the same in the new tag.
    const std::string picture = Frame("APIC", std::string(10, 'p'));
    // The 100 bytes of padding belong to the old tag: they appear neither after a write nor after
    // a removal.
    const std::string oldV3 = Tag(TextFrame("TIT2", "Old") + other, 100);
    const std::string oldV4 = Header(4, {0, 0, 0, 20}) + picture;
    // A footer repeats the header at the tag's end, "3DI" for "ID3".
    const std::string oldV4Footer = Header(4, {0, 0, 0, 20}, 0x10) + picture + "3DI" + Bytes({4, 0, 0x10, 0, 0, 0, 20});
    // The size bytes carry 7 bits each: 0x7F, 0x7F is 127 * 128 + 127 = 16383, while only 14 +
    // 5000 bytes follow the header. Where such a tag ends cannot be told, so the write puts a new
    // tag in front of the whole file.
    const std::string oversize = Header(3, {0, 0, 0x7F, 0x7F}) + TextFrame("TIT2", "Old") + kAudio;
    struct Case {
        std::string name;
        std::string before;
        std::string afterWrite;
        bool removes;
        std::string afterRemove;
    };
    // A row with removes set to false expects the removal to fail and the file to stay as it was
    // before.
    const Case cases[] = {
        {"no tag", kAudio, newTag() + kAudio, false, kAudio},
        {"version 3 tag with padding", oldV3 + kAudio, newTag(other) + kAudio, true, kAudio},
        {"version 4 tag: its other frames stay", oldV4 + kAudio, newTag(picture) + kAudio, true, kAudio},
        {"version 4 tag with a footer: the footer goes with it", oldV4Footer + kAudio, newTag(picture) + kAudio, true,
         kAudio},
        {"tag claiming more than the file: kept whole, and a removal refused", oversize, newTag() + oversize, false,
         oversize},
        {"tag alone", oldV3, newTag(other), true, ""},
        {"header alone", Header(3, {0, 0, 0, 0}), newTag(), true, ""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, c.before);
        TID3v2 tag = TitleOnly("ABC");
        EXPECT_TRUE(tag.WriteTag(path)) << c.name;
        EXPECT_EQ(ReadFile(path), c.afterWrite) << c.name;

        // The write has changed the file, so the starting bytes are put back and the removal is
        // tested on the same old content.
        WriteFile(path, c.before);
        EXPECT_EQ(tag.RemoveTag(path), c.removes) << c.name;
        if (!c.removes) {
            // rfind with position 0 asks whether the text starts with "ID3". Of the rows that
            // refuse a removal, the oversize tag does and the bare audio does not, so each gets
            // its own kind of failure.
            EXPECT_EQ(tag.LastFailure().kind, c.before.rfind("ID3", 0) == 0 ? ID3v2::FailureKind::kTagPastEnd
                                                                              : ID3v2::FailureKind::kNothingToRemove)
                << c.name;
        }
        EXPECT_EQ(ReadFile(path), c.afterRemove) << c.name;
        EXPECT_EQ(FolderNames(folder.Path("")), kJustTheFile) << c.name;
    }
}

TEST(ReplaceTag, RefusesWhatIsNotARegularFileOfTenBytes)
{
    // The short file has 3 + 5 = 8 bytes, two fewer than a tag header, though it begins like one.
    // "missing.mp3" is never created, and the folder listing shows that a failed write does not
    // create it either.
    TempFolder folder;
    WriteFile(folder.Path("short.mp3"), "ID3" + Bytes({3, 0, 0, 0, 0}));
    ASSERT_EQ(::mkdir(folder.Path("folder.mp3").c_str(), 0755), 0);
    // Opening a fifo for reading normally waits for a writer, and none ever comes here: an open
    // that waits would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.mp3").c_str(), 0644), 0);  // must not block
    const auto before = FolderNames(folder.Path(""));
    for (const char* name : {"short.mp3", "missing.mp3", "folder.mp3", "pipe.mp3"}) {
        TID3v2 tag = TitleOnly("ABC");
        EXPECT_FALSE(tag.WriteTag(folder.Path(name))) << name;
        EXPECT_FALSE(tag.RemoveTag(folder.Path(name))) << name;
        EXPECT_EQ(FolderNames(folder.Path("")), before) << name;
    }
    EXPECT_EQ(ReadFile(folder.Path("short.mp3")), "ID3" + Bytes({3, 0, 0, 0, 0}));
}

TEST(ReplaceTag, FailsWhileAnotherProgramHasTheFileLocked)
{
    // Even a shared lock, which other readers could hold at the same time, must stop a write and a
    // removal.
    for (const int lock : {LOCK_SH, LOCK_EX}) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        const std::string before = Tag(TextFrame("TIT2", "Old")) + kAudio;
        WriteFile(path, before);
        const int holder = ::open(path.c_str(), O_RDONLY);
        // A flock lock belongs to the open file description, so this descriptor conflicts with a
        // separate open of the file even within one process.
        ASSERT_EQ(::flock(holder, lock), 0);
        TID3v2 tag = TitleOnly("New");
        // The call has to return instead of waiting for the lock, since the holder is closed only
        // further down in this same thread.
        EXPECT_FALSE(tag.WriteTag(path));
        EXPECT_FALSE(tag.RemoveTag(path));
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(FolderNames(folder.Path("")), kJustTheFile);
        ::close(holder);
        // Closing the only descriptor released the lock, so the same object can now save: the
        // earlier refusals left nothing behind that prevents it.
        EXPECT_TRUE(tag.WriteTag(path));
    }
}

// The user's own write protection stays: a save gives the new file the
// very permission bits of the old one, saved by the owner and by root
// (set-user-ID as a write by each leaves it).
TEST(ReplaceTag, KeepsTheModeAsItWas)
{
    // Modes are octal here. The last row is the one where the two results differ: a save by the
    // owner drops set-user-ID, 04755 to 0755, and one by root keeps it.
    struct Case {
        mode_t mode;
        mode_t byOwner;
        mode_t byRoot;
    };
    const Case cases[] = {
        {0444, 0444, 0444}, {0400, 0400, 0400}, {0600, 0600, 0600},
        {0640, 0640, 0640}, {0755, 0755, 0755}, {04755, 0755, 04755},
    };
    // Without the right to act as others, only the owner's round runs, with the current user as
    // the owner.
    const bool root = CanActAsOthers();
    for (const Case& c : cases) {
        for (const bool byRoot : {false, true}) {
            if (byRoot && !root)
                continue;
            // The trace shows the mode in decimal: 0444 appears as 292.
            SCOPED_TRACE(std::to_string(c.mode) + (byRoot ? " by root" : " by the owner"));
            TempFolder folder;
            // The daemon user must be able to create and rename files in a folder it does not own.
            ASSERT_EQ(::chmod(folder.Path("").c_str(), 0777), 0);
            const auto path = folder.Path("a.mp3");
            WriteFile(path, kAudio);
            // As root, the owner is another user.
            if (root) {
                ASSERT_EQ(::chown(path.c_str(), kDaemon, kDaemonGroup), 0);
            }
            // Set after the change of owner, because chown can clear the set-user-ID bit that one
            // of the rows needs.
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
            const auto save = [path] { return TitleOnly("ABC").WriteTag(path); };
            // When running as root, the owner's round saves as the daemon user; otherwise the save
            // runs directly. An optional without a value is not equal to true, so it fails the
            // check too.
            EXPECT_EQ(root && !byRoot ? AsUser(kDaemon, kDaemonGroup, save) : std::optional<bool>(save()), true);
            // The mask keeps the permission, set-ID and sticky bits and drops the file type.
            EXPECT_EQ(StatOf(path).st_mode & 07777, byRoot ? c.byRoot : c.byOwner);
            TID3v2 back;
            ASSERT_TRUE(back.ReadTag(path));
            EXPECT_EQ(back.Title(), "ABC");
        }
    }
}

// "name~" is where cp -b, mv -b, rsync --backup and editors keep the
// previous version; whatever bears that name, and whoever owns it, a save
// neither opens nor removes it.
TEST(ReplaceTag, LeavesWhateverBearsTheNameWithATildeAsItIs)
{
    // make creates whatever is to bear the tilde name; other is a file beside it that only the
    // link row uses, as its target.
    struct Case {
        std::string name;
        void (*make)(const std::string& tilde, const std::string& other);
    };
    const Case cases[] = {
        {"a backup", [](const std::string& tilde, const std::string&) { WriteFile(tilde, "the version before"); }},
        {"another user's file",
         [](const std::string& tilde, const std::string&) {
             WriteFile(tilde, "daemon's own");
             ASSERT_EQ(::chmod(tilde.c_str(), 0600), 0);
             // Only root may give a file away. For other users it stays their own, with mode 0600.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(tilde.c_str(), 1, 1), 0);
             }
         }},
        {"a fifo", [](const std::string& tilde, const std::string&) { ASSERT_EQ(::mkfifo(tilde.c_str(), 0644), 0); }},
        {"a folder",
         [](const std::string& tilde, const std::string&) {
             ASSERT_EQ(::mkdir(tilde.c_str(), 0755), 0);
             WriteFile(tilde + "/inside", "kept");
         }},
        {"a link", [](const std::string& tilde, const std::string& other) {
             ASSERT_EQ(::symlink(other.c_str(), tilde.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        const auto tilde = path + "~";
        const auto other = folder.Path("other.txt");
        WriteFile(other, "precious");
        WriteFile(path, Tag(TextFrame("TIT2", "Old")) + kAudio);
        c.make(tilde, other);
        // A failed ASSERT in make returns from the lambda alone, so the test has to stop itself
        // here.
        if (HasFatalFailure())
            return;
        struct stat before {};
        // lstat describes a link itself and not its target, so a link replaced by a file would be
        // noticed.
        ASSERT_EQ(::lstat(tilde.c_str(), &before), 0);
        // Only a regular file is read: opening the fifo would wait for a writer.
        const std::string content = S_ISREG(before.st_mode) ? ReadFile(tilde) : "";

        TID3v2 tag = TitleOnly("ABC");
        // A write followed by a removal takes the file through two rewrites, each with its own
        // chance to touch the tilde name.
        ASSERT_TRUE(tag.WriteTag(path));
        ASSERT_TRUE(tag.RemoveTag(path));
        EXPECT_EQ(ReadFile(path), kAudio);

        struct stat after {};
        ASSERT_EQ(::lstat(tilde.c_str(), &after), 0) << "it was removed";
        // The same inode shows that the entry was not deleted and made anew; the modification time
        // below shows that it was not written in place.
        EXPECT_EQ(after.st_ino, before.st_ino) << "it was replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(ReadFile(tilde), content);
        }
        if (S_ISDIR(before.st_mode)) {
            EXPECT_EQ(ReadFile(tilde + "/inside"), "kept");
        }
        // In the link row this would reveal a write that went through the link to its target.
        EXPECT_EQ(ReadFile(other), "precious");
    }
}

TEST(ReplaceTag, RewritesTheFileBehindALinkAndKeepsTheLink)
{
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.Path("music").c_str(), 0755), 0);
    const auto file = folder.Path("music/a.mp3");
    const auto link = folder.Path("link.mp3");
    WriteFile(file, kAudio);
    // A relative target is resolved from the link's own folder, not from the working directory of
    // the test.
    ASSERT_EQ(::symlink("music/a.mp3", link.c_str()), 0);

    TID3v2 tag = TitleOnly("ABC");
    ASSERT_TRUE(tag.WriteTag(link));
    // Renaming a new file onto the path as given would have left a regular file in place of the
    // link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "music/a.mp3");
    // The 24 bytes skipped are the whole tag for "ABC", 10 of header and 14 of frame.
    EXPECT_EQ(ReadFile(file).substr(24), kAudio);
    EXPECT_EQ(FolderNames(folder.Path("")), (std::vector<std::string>{"link.mp3", "music"}));
    EXPECT_EQ(FolderNames(folder.Path("music")), kJustTheFile);
}

TEST(WriteTag, RefusesATagTooLargeForItsSizeField)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kAudio);
    TID3v2 tag;
    // Two frames of 11 bytes' overhead each: one byte over the limit.
    tag.SetTitle("A");
    // The title frame takes 12 bytes: 10 of header, 1 of encoding and the "A". The comment adds 15
    // to its text: 10, 1, "eng" 3 and a terminator 1. Together with the text that makes
    // kMaxTagBodySize + 1.
    tag.SetComment(std::string(ID3v2::kMaxTagBodySize - 12 - 15 + 1, 'c'));
    EXPECT_FALSE(tag.WriteTag(path));
    EXPECT_EQ(ReadFile(path), kAudio);
    EXPECT_EQ(FolderNames(folder.Path("")), kJustTheFile);
}

// The bound counts the frames as encoded: one character beyond Latin-1
// doubles the comment's size, though its UTF-8 text is half the bound.
TEST(WriteTag, RefusesATagWhoseEncodedFramesAreTooLarge)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kAudio);
    TID3v2 tag;
    // The one Cyrillic letter puts the whole comment into UTF-16, where each 'c' takes two bytes.
    // The letters alone then fill the bound, and the frame header, marks and terminators go past
    // it.
    tag.SetComment(std::string(ID3v2::kMaxTagBodySize / 2, 'c') + Utf8(u"\u0416"));
    EXPECT_FALSE(tag.WriteTag(path));
    EXPECT_EQ(ReadFile(path), kAudio);
    EXPECT_EQ(FolderNames(folder.Path("")), kJustTheFile);
}

// A save given the fields as they were shown writes only while the tag it
// reads itself still holds each of them; a field left out is not checked.
TEST(WriteTag, GivenWhatWasShownRefusesAFieldThatReadsOtherwiseNow)
{
    struct Case {
        std::string name;
        std::string tag;
    };
    // The track in the version 2 row is written as two adjacent literals, since "\03" in one would
    // be read as a single octal escape. The files leave some or all fields empty, which tests the
    // check on empty texts too.
    const Case files[] = {
        {"version 3, every field",
         Tag(TextFrame("TIT2", "Title") + TextFrame("TPE1", "Artist") + TextFrame("TALB", "Album") +
             TextFrame("TRCK", "7/9") + TextFrame("TYER", "1999") + TextFrame("TCON", "(17)") +
             Frame("COMM", "\0eng\0Comment"s))},
        {"version 2", TagOf(2, FrameV22("TT2", "\0Title"s) + FrameV22("TRK", "\0" "3"s))},
        {"version 4 in UTF-8", TagOf(4, FrameV24("TIT2", "\x03" + Utf8(u"Caf\u00e9")) + FrameV24("TPE1", "\0Artist"s))},
        {"no tag", ""},
    };
    for (const Case& file : files) {
        for (const ID3v2::Field& field : ID3v2::kFields) {
            SCOPED_TRACE(file.name + ", slot " + std::to_string(field.slot));
            TempFolder folder;
            const auto path = folder.Path("a.mp3");
            const std::string before = file.tag + kAudio;
            WriteFile(path, before);
            TID3v2 tag;
            ASSERT_TRUE(tag.ReadTag(path));
            // Holds an optional text for each slot; a slot without a value is not checked.
            TID3v2::ShownTexts shown;
            for (const ID3v2::Field& each : ID3v2::kFields)
                shown[each.slot] = tag.Text(each.slot);
            // Follows the copying of the shown texts, which must hold what the file had and not
            // the new value.
            tag.SetText(field.slot, "Mine");

            // Shown as another text than the file holds: refused, nothing
            // changed.
            TID3v2::ShownTexts stale = shown;
            // Picks a text that surely differs from the one in the file: "" where there is one,
            // "Before" where there is none.
            stale[field.slot] = shown[field.slot]->empty() ? "Before" : "";
            EXPECT_FALSE(tag.WriteTag(path, stale));
            EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kChangedSinceShown);
            EXPECT_EQ(ReadFile(path), before);
            EXPECT_EQ(FolderNames(folder.Path("")), kJustTheFile);

            // The same field not to be checked (the user typed over it).
            TID3v2::ShownTexts typedOver = stale;
            // The other slots keep their texts and are still checked, so this write also shows
            // that they match the file.
            typedOver[field.slot].reset();
            ASSERT_TRUE(tag.WriteTag(path, typedOver));
            TID3v2 back;
            ASSERT_TRUE(back.ReadTag(path));
            // "Mine" is no track number, so the track slot is expected to read back empty.
            EXPECT_EQ(back.Text(field.slot), field.slot == ID3v2::kTrack ? "" : "Mine");

            // Shown as the file now holds it: written.
            for (const ID3v2::Field& each : ID3v2::kFields)
                shown[each.slot] = back.Text(each.slot);
            tag.SetText(field.slot, "Again");
            ASSERT_TRUE(tag.WriteTag(path, shown));
            ASSERT_TRUE(back.ReadTag(path));
            EXPECT_EQ(back.Text(field.slot), field.slot == ID3v2::kTrack ? "" : "Again");
        }
    }
}

}  // namespace
