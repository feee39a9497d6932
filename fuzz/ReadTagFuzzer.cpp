// Arbitrary bytes as the start of a file, read with ReadTag: whatever they
// are, the object comes out whole. Every text is well-formed UTF-8, none
// ends (or, but for the genre, begins) in a byte 0 to 32, none has more
// characters than the file has bytes (with the " / " between the values of
// a version-4 frame), Size is 0 or a size within
// the file, fields of a tag that is not read are empty, and the file is not
// changed. Every field is also what the plain reference reader finds in the
// same bytes.
#include "Check.h"
#include "Reference.h"
#include "ScratchFile.h"

#include "tag/ID3v2.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::Check;

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// The characters of a UTF-8 text: its bytes but the continuation bytes.
std::size_t Characters(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void CheckText(const std::string& text, const char* field, bool trimmedInFront, std::size_t longest)
{
    const char* broken = nullptr;
    // Written out, a text changes exactly where it is not UTF-8: each such
    // byte becomes a character of two bytes.
    if (reference::AsWritten(text) != text)
        broken = "every text read is well-formed UTF-8";
    else if (!text.empty() && IsBlank(text.back()))
        broken = "no text ends in a byte 0 to 32";
    else if (trimmedInFront && !text.empty() && IsBlank(text.front()))
        broken = "texts read are trimmed in front";
    else if (Characters(text) > longest)
        broken = "no text has more characters than its frame has bytes";
    if (broken != nullptr)
        fuzz::Fail(broken, std::string(field) + " " + fuzz::Printable(text));
}

bool Cleared(const TID3v2& tag)
{
    return !tag.Exists() && tag.Version() == 0 && tag.Size() == 0 && tag.Track() == 0 && tag.Title().empty() &&
           tag.Artist().empty() && tag.Album().empty() && tag.Year().empty() && tag.Genre().empty() &&
           tag.Comment().empty();
}

bool NoFields(const TID3v2& tag)
{
    return tag.Track() == 0 && tag.Title().empty() && tag.Artist().empty() && tag.Album().empty() &&
           tag.Year().empty() && tag.Genre().empty() && tag.Comment().empty();
}

std::string Shown(const reference::Fields& f)
{
    using fuzz::Printable;
    return "title " + Printable(f.title) + ", artist " + Printable(f.artist) + ", album " + Printable(f.album) +
           ", track " + std::to_string(f.track) + ", year " + Printable(f.year) + ", genre " + Printable(f.genre) +
           ", comment " + Printable(f.comment);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("input.mp3");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    file.Write(bytes);

    // Left over from an earlier file: ReadTag must not mix two files.
    TID3v2 tag;
    tag.SetTitle("stale");
    tag.SetComment("stale");
    tag.SetTrack(9);
    const bool read = tag.ReadTag(file.Path());

    Check(read == (size >= 10), "ReadTag succeeds exactly when ten bytes can be read");
    Check(file.Read() == bytes, "reading does not change the file");
    const auto id3v1 = reference::Id3v1At(bytes);
    Check(!read || tag.HasId3v1() == id3v1.has_value(), "HasId3v1 tells of an ID3v1 tag at the end");
    if (read && bytes.compare(0, 3, "ID3") != 0 && id3v1) {
        const reference::Fields got{tag.Exists(), tag.Version(), tag.Size(),  tag.Title(), tag.Artist(),
                                    tag.Album(),  tag.Track(),   tag.Year(),  tag.Genre(), tag.Comment()};
        const reference::Fields expected = reference::ReadId3v1(bytes.substr(*id3v1));
        if (!(got == expected))
            fuzz::Fail("a file with only an ID3v1 tag shows its fields",
                       Shown(got) + "\nexpected\n" + Shown(expected));
        return 0;
    }
    if (!read || bytes.compare(0, 3, "ID3") != 0) {
        Check(Cleared(tag), "without a tag the object stays cleared");
        return 0;
    }

    Check(tag.Exists(), "a file that begins with ID3 has a tag");
    Check(tag.Version() == static_cast<unsigned char>(bytes[3]), "Version is the header's major version byte");
    const std::int32_t expectedSize = reference::TagSize(bytes);
    if (tag.Size() != expectedSize)
        fuzz::Fail("Size is the announced size when the file holds it, else 0",
                   std::to_string(tag.Size()) + " for a file of " + std::to_string(size) + " bytes");
    if (tag.Version() < 2 || tag.Version() > 4 || tag.Size() == 0) {
        Check(NoFields(tag), "no field is read from a tag that is not read");
        return 0;
    }

    // A character of each byte at most; in version 4 each zero character
    // between two values becomes the three of " / ".
    const std::size_t longest = tag.Version() == 4 ? 3 * size : size;
    CheckText(tag.Title(), "title", true, longest);
    CheckText(tag.Artist(), "artist", true, longest);
    CheckText(tag.Album(), "album", true, longest);
    CheckText(tag.Year(), "year", true, longest);
    // A reference can stand for a longer name.
    CheckText(tag.Genre(), "genre", false, 30 * longest);
    CheckText(tag.Comment(), "comment", true, longest);

    const reference::Fields got{tag.Exists(), tag.Version(), tag.Size(),  tag.Title(), tag.Artist(),
                                tag.Album(),  tag.Track(),   tag.Year(),  tag.Genre(), tag.Comment()};
    const reference::Fields expected = *reference::ReadTag(bytes);
    if (!(got == expected))
        fuzz::Fail("ReadTag finds what the reference reader finds", Shown(got) + "\nexpected\n" + Shown(expected));
    return 0;
}
