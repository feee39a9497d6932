/*
 * Turns genre numbers into names and names into numbers through one constant table, in which a
 * name's position is its number. The views handed out point at string literals, so they stay valid
 * for the whole run of the program.
 */
#include "tag/format/GenreNames.h"

#include <algorithm>
#include <array>

namespace ID3v2 {

namespace {

// The order is the data: "Blues" is 0 and "Rock" is 17. Inserting, removing or moving a name
// renumbers those behind it, and existing tags would then show other genres. The size is spelled
// out, so one name too many does not compile, but one too few compiles and leaves an empty name at
// the end.
constexpr std::array<std::string_view, 192> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "Alt. Rock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta Rap",
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychedelic",
    "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast-Fusion", "Bebop",
    "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock",
    "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House", "Dance Hall",
    "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk",
    "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop", "Abstract",
    "Art Rock", "Baroque", "Bhangra", "Big Beat", "Breakbeat", "Chillout", "Downtempo", "Dub", "EBM",
    "Eclectic", "Electro", "Electroclash", "Emo", "Experimental", "Garage", "Global", "IDM", "Illbient",
    "Industro-Goth", "Jam Band", "Krautrock", "Leftfield", "Lounge", "Math Rock", "New Romantic",
    "Nu-Breakz", "Post-Punk", "Post-Rock", "Psytrance", "Shoegaze", "Space Rock", "Trop Rock", "World Music",
    "Neoclassical", "Audiobook", "Audio Theatre", "Neue Deutsche Welle", "Podcast", "Indie Rock", "G-Funk",
    "Dubstep", "Garage Rock", "Psybient",
};

}  // namespace

std::optional<std::string_view> GenreName(unsigned long long n)
{
    // Compared at full width before indexing, so 2^32 + 17 gives none and is not cut down to 17.
    if (n >= kGenres.size())
        return std::nullopt;
    return kGenres[n];
}

std::optional<unsigned> GenreNumber(std::string_view name)
{
    // The names are ASCII.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The whole name must match, because std::equal with both ends given is false for different
    // lengths: "rock" finds 17 and not "Rock & Roll". Spaces count too, so the caller trims first.
    // Only A to Z are folded, which keeps the result independent of the locale.
    for (std::size_t n = 0; n < kGenres.size(); ++n)
        if (std::equal(name.begin(), name.end(), kGenres[n].begin(), kGenres[n].end(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return static_cast<unsigned>(n);
    return std::nullopt;
}

}  // namespace ID3v2
