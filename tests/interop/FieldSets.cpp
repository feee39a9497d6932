#include "FieldSets.h"

#include "TagFixtures.h"

namespace interop {

namespace {

struct Values {
    std::string title, artist, album;
    int track = 0;
    std::string year, genre, comment;
};

FieldSet Make(const std::string& name, const Values& v)
{
    FieldSet set{name, TID3v2()};
    set.tag.SetTitle(v.title);
    set.tag.SetArtist(v.artist);
    set.tag.SetAlbum(v.album);
    set.tag.SetTrack(static_cast<std::uint8_t>(v.track));
    set.tag.SetYear(v.year);
    set.tag.SetGenre(v.genre);
    set.tag.SetComment(v.comment);
    return set;
}

// Every byte from 0xA0 to 0xFF, the upper half of Latin-1 that is not
// control characters.
std::string UpperLatin1()
{
    std::string text;
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        text += static_cast<char>(byte);
    return text;
}

// Printable ASCII that does not repeat within the length, so that a text
// cut short or shifted shows.
std::string Counted(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += std::to_string(i) + (i % 2 ? ", " : ". ");
    return text.substr(0, length - 1) + "!";
}

}  // namespace

const std::vector<FieldSet>& FieldSets()
{
    using fixtures::Bytes;
    static const std::vector<FieldSet> sets = {
        Make("plain ASCII", {"Morning Song", "The Early Birds", "First Light", 7, "1999", "Rock",
                             "Recorded live at the Old Hall"}),
        Make("Latin-1 0xA0 to 0xFF",
             {UpperLatin1(), "Sigur R" + Bytes({0xF3}) + "s",
              Bytes({0xC1}) + "g" + Bytes({0xE6}) + "tis byrjun", 3, "1999", "M" + Bytes({0xFA}) + "sica",
              "Caf" + Bytes({0xE9}) + " " + Bytes({0xAB}) + "cr" + Bytes({0xE8}) + "me" + Bytes({0xBB}) + " " +
                  Bytes({0xBD, 0xA0, 0xFF})}),
        Make("a 250-character title", {Counted(250), "Artist", "", 0, "", "", ""}),
        Make("a comment of 1,000 characters", {"Commented", "", "", 0, "", "", Counted(1000)}),
        Make("track 1", {"First", "", "", 1, "", "", ""}),
        Make("track 255", {"Last", "", "", 255, "", "", ""}),
        Make("only one field set", {"", "", "", 0, "2024", "", ""}),
        Make("every field empty", {}),
    };
    return sets;
}

std::map<std::string, std::string> FieldsOf(const TID3v2& tag)
{
    const std::pair<const char*, std::string> all[] = {
        {"title", tag.Title()},
        {"artist", tag.Artist()},
        {"album", tag.Album()},
        {"track", tag.Track() ? std::to_string(tag.Track()) : ""},
        {"year", tag.Year()},
        {"genre", tag.Genre()},
        {"comment", tag.Comment()},
    };
    std::map<std::string, std::string> fields;
    for (const auto& [name, value] : all)
        if (!value.empty())
            fields[name] = value;
    return fields;
}

}  // namespace interop
