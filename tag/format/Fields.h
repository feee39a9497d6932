// The seven fields that the program shows and writes, in one table: the
// frame that holds each one in every tag version, and how its text is
// cleaned when it is read. Reading, writing and the window all go through
// it, so a field's rule lives in this one place.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ID3v2 {

constexpr std::size_t kSlotCount = 7;
enum Slot : std::size_t { kTitle, kArtist, kAlbum, kTrack, kYear, kGenre, kComment };

// How a field's text is made from its frame.
enum class Cleaning {
    Text,     // decoded and trimmed
    Track,    // the number before the first "/"
    Year,     // as Text; a stand-in date gives its year
    Genre,    // genre references turned into names or dropped
    Comment,  // language and empty description passed over
};

constexpr std::size_t kStandIns = 2;

// A frame's id in one version, and those that stand in for it where the tag
// has no frame of the first, the better one first (empty for none).
struct VersionIds {
    std::string_view id;
    std::array<std::string_view, kStandIns> standIns;
};

struct Field {
    Slot slot;
    std::string_view name;  // as the window labels it
    VersionIds v22;
    VersionIds v23;
    VersionIds v24;
    Cleaning cleaning;
};

// Some writers put "TDRC", the date of version 4, into version-3 tags, and
// version 4 has no "TYER"; a "TYER" wins wherever there is one. eyeD3 puts
// its year into "TDRL", the release date, which serves where neither is.
inline constexpr std::array<Field, kSlotCount> kFields = {{
    {kTitle, "Title", {"TT2", {}}, {"TIT2", {}}, {"TIT2", {}}, Cleaning::Text},
    {kArtist, "Artist", {"TP1", {}}, {"TPE1", {}}, {"TPE1", {}}, Cleaning::Text},
    {kAlbum, "Album", {"TAL", {}}, {"TALB", {}}, {"TALB", {}}, Cleaning::Text},
    {kTrack, "Track", {"TRK", {}}, {"TRCK", {}}, {"TRCK", {}}, Cleaning::Track},
    {kYear, "Year", {"TYE", {}}, {"TYER", {"TDRC", "TDRL"}}, {"TYER", {"TDRC", "TDRL"}}, Cleaning::Year},
    {kGenre, "Genre", {"TCO", {}}, {"TCON", {}}, {"TCON", {}}, Cleaning::Genre},
    {kComment, "Comment", {"COM", {}}, {"COMM", {}}, {"COMM", {}}, Cleaning::Comment},
}};

// Reading, writing and the window index the table by slot.
constexpr bool SlotsInOrder()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].slot != i)
            return false;
    return true;
}
static_assert(SlotsInOrder(), "kFields[i].slot must be i");

// The ids of the field in a tag of the given major version (2, 3 or 4).
constexpr const VersionIds& IdsIn(const Field& field, int version)
{
    return version == 2 ? field.v22 : version == 3 ? field.v23 : field.v24;
}

}  // namespace ID3v2
