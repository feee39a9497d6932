// Arbitrary field values and an arbitrary old file: WriteTag then ReadTag
// gives the fields back as the format keeps them (trimmed, whole), and
// keeps exactly the bytes behind the old tag; a RemoveTag then leaves
// exactly those bytes. A file too short for a header is refused and left
// alone.
#include "Check.h"
#include "Reference.h"
#include "ScratchFile.h"

#include "tag/ID3v2.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::Check;

// The bytes behind a file's tag, a version-4 footer counted in it: all of
// them when it has none, or when its header announces more than the file
// holds.
std::string BehindTheTag(const std::string& file)
{
    if (file.size() < 10 || file.compare(0, 3, "ID3") != 0)
        return file;
    return file.substr(static_cast<std::size_t>(reference::TagSize(file)));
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
    const std::string now = file.Read();
    TID3v2 back;
    Check(back.ReadTag(file.Path()) && back.Exists() && back.Version() == 3, "the written tag reads as version 3");
    Check(back.Size() > 0 && static_cast<std::size_t>(back.Size()) + audio.size() == now.size(),
          "the new tag is followed by exactly as many bytes as were behind the old one");
    Check(now.compare(static_cast<std::size_t>(back.Size()), std::string::npos, audio) == 0,
          "the bytes behind the new tag are those behind the old one");

    CheckField(back.Title(), Kept(tag.Title()), "title");
    CheckField(back.Artist(), Kept(tag.Artist()), "artist");
    CheckField(back.Album(), Kept(tag.Album()), "album");
    CheckField(back.Year(), Kept(tag.Year()), "year");
    CheckField(back.Genre(), reference::TrimRight(reference::ParseGenre(ReadBack(tag.Genre()))), "genre");
    CheckField(back.Comment(), Kept(tag.Comment()), "comment");
    if (back.Track() != tag.Track())
        fuzz::Fail("the track number reads back", std::to_string(back.Track()) + " for " + std::to_string(tag.Track()));

    Check(tag.RemoveTag(file.Path()), "a written tag can be removed");
    Check(file.Read() == audio, "a removal leaves exactly the bytes behind the tag");
    Check(!file.HasCompany(), "no temporary file stays behind a removal");
    return 0;
}
