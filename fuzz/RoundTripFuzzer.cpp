// Arbitrary field values and an arbitrary old file: WriteTag then ReadTag
// gives the fields back as the format keeps them (trimmed, whole), and
// keeps exactly the bytes behind the old tag, up to an ID3v1 tag at the
// end, which is written anew; a tag is left out only where there is nothing
// to write. A RemoveTag then leaves exactly the bytes between the tags. A
// file too short for a header is refused and left alone.
#include "Check.h"
#include "Reference.h"
#include "ScratchFile.h"

#include "tag/ID3v2.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using fuzz::Check;

// The bytes behind a file's tag, a version-4 footer counted in it, up to an
// ID3v1 tag at its end: all of them when it has neither, or when its header
// announces more than the file holds.
std::string BehindTheTag(const std::string& file)
{
    const std::size_t end = reference::Id3v1At(file).value_or(file.size());
    if (file.size() < 10 || file.compare(0, 3, "ID3") != 0)
        return file.substr(0, end);
    const auto start = static_cast<std::size_t>(reference::TagSize(file));
    return file.substr(start, end - start);
}

// What a removal leaves of a file: none when it has nothing to remove, or a
// tag that claims more than the file holds.
std::optional<std::string> AfterRemoval(const std::string& file)
{
    const bool tagged = file.size() >= 10 && file.compare(0, 3, "ID3") == 0;
    if (tagged ? reference::TagSize(file) == 0 : !reference::Id3v1At(file))
        return std::nullopt;
    return BehindTheTag(file);
}

// A text is written as its characters and read back as UTF-8, whole, and
// trimmed.
std::string ReadBack(const std::string& stored)
{
    return reference::AsWritten(stored);
}

std::string Kept(const std::string& stored)
{
    return reference::Trim(ReadBack(stored));
}

void CheckField(const std::string& got, const std::string& expected, const char* field)
{
    if (got != expected)
        fuzz::Fail("a field reads back as the format keeps it",
                   std::string(field) + " " + fuzz::Printable(got) + ", expected " + fuzz::Printable(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("song.mp3");
    FuzzedDataProvider in(data, size);
    TID3v2 tag;
    tag.SetTitle(in.ConsumeRandomLengthString(1100));
    tag.SetArtist(in.ConsumeRandomLengthString(1100));
    tag.SetAlbum(in.ConsumeRandomLengthString(1100));
    tag.SetYear(in.ConsumeRandomLengthString(1100));
    tag.SetGenre(in.ConsumeRandomLengthString(1100));
    tag.SetComment(in.ConsumeRandomLengthString(1100));
    tag.SetTrack(in.ConsumeIntegral<std::uint8_t>());
    const std::string old = in.ConsumeRemainingBytesAsString();
    file.Write(old);

    const bool written = tag.WriteTag(file.Path());
    Check(!file.HasCompany(), "no temporary file stays behind a write");
    if (old.size() < 10) {
        Check(!written, "a file shorter than a header is refused");
        Check(file.Read() == old, "a refused file is left alone");
        return 0;
    }
    Check(written, "a write of a small tag succeeds");

    const std::string audio = BehindTheTag(old);
    const std::size_t end = reference::Id3v1At(old) ? 128 : 0;
    const std::string now = file.Read();
    Check(now.size() >= audio.size() + end, "the new file holds the audio and the ID3v1 tag");
    const std::size_t tagSize = now.size() - audio.size() - end;
    Check(now.compare(tagSize, audio.size(), audio) == 0,
          "the bytes behind the new tag are those behind the old one, up to an ID3v1 tag");
    if (end > 0) {
        Check(now.compare(now.size() - end, 3, "TAG") == 0, "an ID3v1 tag at the end is written anew");
        const bool version11 = now[now.size() - 3] == '\0' && now[now.size() - 2] != '\0';
        Check(version11 == (tag.Track() > 0) &&
                  (!version11 || static_cast<std::uint8_t>(now[now.size() - 2]) == tag.Track()),
              "the ID3v1 tag holds the track written");
    }
    const bool nothing = tag.Title().empty() && tag.Artist().empty() && tag.Album().empty() && tag.Year().empty() &&
                         tag.Genre().empty() && tag.Comment().empty() && tag.Track() == 0;
    TID3v2 back;
    const bool read = back.ReadTag(file.Path());
    if (tagSize == 0) {
        // What is read now is whatever the audio begins with, if it is as
        // long as a header at all.
        Check(nothing, "a save writes no tag only when it has nothing to write");
        Check(read == (now.size() >= 10), "the written file reads");
    } else {
        Check(read && back.Exists() && back.Version() == 3 && static_cast<std::size_t>(back.Size()) == tagSize,
              "the written tag reads as version 3, of its size");
        CheckField(back.Title(), Kept(tag.Title()), "title");
        CheckField(back.Artist(), Kept(tag.Artist()), "artist");
        CheckField(back.Album(), Kept(tag.Album()), "album");
        CheckField(back.Year(), Kept(tag.Year()), "year");
        CheckField(back.Genre(), reference::TrimRight(reference::ParseGenre(ReadBack(tag.Genre()))), "genre");
        CheckField(back.Comment(), Kept(tag.Comment()), "comment");
        if (back.Track() != tag.Track())
            fuzz::Fail("the track number reads back", std::to_string(back.Track()) + " for " + std::to_string(tag.Track()));
    }

    const std::optional<std::string> removed = AfterRemoval(now);
    Check(tag.RemoveTag(file.Path()) == removed.has_value(), "a file with a tag to remove has it removed");
    Check(file.Read() == removed.value_or(now), "a removal leaves exactly the bytes between the tags");
    Check(!file.HasCompany(), "no temporary file stays behind a removal");
    return 0;
}
