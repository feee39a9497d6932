/*
 * Reads and writes the fixed-size tag, both directions going by the same table of places.
 * DecodeId3v1 checks the marker and size before anything indexes the bytes. EncodeId3v1 does not
 * edit the old tag but fills a fresh block of zeros, and turns to the old bytes only for unchanged
 * texts that Latin-1 cannot hold.
 */
#include "tag/format/Id3v1.h"

#include "tag/format/GenreNames.h"
#include "tag/format/Text.h"
#include "tag/format/TextDecoding.h"
#include "tag/format/TextEncoding.h"
#include "tag/format/Utf8.h"

#include <algorithm>

namespace ID3v2 {

namespace {

constexpr std::string_view kMarker = "TAG";

// Where each field lies in the 128 bytes.
struct Place {
    std::size_t offset;
    std::size_t size;
};
constexpr Place kTitleField{3, 30};
constexpr Place kArtistField{33, 30};
constexpr Place kAlbumField{63, 30};
constexpr Place kYearField{93, 4};
constexpr Place kCommentField{97, 30};
constexpr Place kShortCommentField{97, 28};
constexpr std::size_t kTrackMark = 125;  // zero in version 1.1
constexpr std::size_t kTrackByte = 126;
constexpr std::size_t kGenreByte = 127;
constexpr std::uint8_t kNoGenre = 255;

// Needs a whole tag. A short comment in a tag with no track leaves both bytes zero, which is why
// the second must be non-zero: track 0 means no track.
bool IsVersion11(std::string_view bytes)
{
    return bytes[kTrackMark] == '\0' && bytes[kTrackByte] != '\0';
}

// The short comment ends at 97 + 28 = 125, leaving that byte for the zero mark and the next for
// the track.
Place CommentPlace(bool version11)
{
    return version11 ? kShortCommentField : kCommentField;
}

// A field's bytes up to its first zero byte.
std::string_view FieldBytes(std::string_view bytes, Place place)
{
    // A text that fills its field has no zero byte; find then gives npos and the whole field is
    // kept.
    const std::string_view field = bytes.substr(place.offset, place.size);
    return field.substr(0, field.find('\0'));
}

std::string DecodeField(std::string_view bytes, Place place)
{
    return DecodeText(kLatin1, TrimRight(std::string(FieldBytes(bytes, place))));
}

// The text in Latin-1, "?" for each character beyond it; a byte that is no
// part of a UTF-8 sequence is the Latin-1 character of that byte, as in
// every text the program writes. At most size characters.
std::string ToLatin1(std::string_view text, std::size_t size)
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size() && bytes.size() < size;) {
        const Utf8Unit unit = NextUtf8(text, at);
        if (!unit.wellFormed) {
            bytes += text[at++];
            continue;
        }
        // Each character becomes one byte, so the size limit never splits one: "é", two bytes in
        // UTF-8, becomes E9, and "€" becomes "?".
        bytes += unit.character > 0xFF ? '?' : static_cast<char>(unit.character);
        at += unit.length;
    }
    return bytes;
}

// Puts one text into its place, padded with zero bytes.
void PutField(std::string& tag, Place place, const std::string& text, const std::string& unchanged,
              std::string_view old, Place oldPlace)
{
    std::string bytes = ToLatin1(text, place.size);
    // Encoding such a text again would put "?" over bytes that the user did not touch, so the old
    // ones are copied. The old place can differ from the new one for the comment: when a track is
    // added, 30 old bytes are cut to 28, clear of the mark and the track.
    if (text == unchanged && EncodingFor(text) != kLatin1 && IsId3v1(old))
        bytes = std::string(old.substr(oldPlace.offset, std::min(oldPlace.size, place.size)));
    std::copy(bytes.begin(), bytes.end(), tag.begin() + static_cast<std::ptrdiff_t>(place.offset));
}

bool IsDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsId3v1(std::string_view bytes)
{
    return bytes.size() == kId3v1Size && bytes.substr(0, kMarker.size()) == kMarker;
}

Id3v1Fields DecodeId3v1(std::string_view bytes)
{
    Id3v1Fields fields;
    if (!IsId3v1(bytes))
        return fields;
    const bool version11 = IsVersion11(bytes);
    fields.title = DecodeField(bytes, kTitleField);
    fields.artist = DecodeField(bytes, kArtistField);
    fields.album = DecodeField(bytes, kAlbumField);
    fields.year = Trim(DecodeField(bytes, kYearField));
    fields.comment = DecodeField(bytes, CommentPlace(version11));
    if (version11)
        fields.track = static_cast<std::uint8_t>(bytes[kTrackByte]);
    if (const auto name = GenreName(static_cast<unsigned char>(bytes[kGenreByte])))
        fields.genre = *name;
    return fields;
}

std::uint8_t Id3v1GenreNumber(const std::string& genre)
{
    const std::string text = Trim(genre);
    std::string number = text;
    // "(17)" and "17" are read alike; "()" is too short and stays a text.
    if (text.size() > 2 && text.front() == '(' && text.back() == ')')
        number = text.substr(1, text.size() - 2);
    if (IsDigits(number)) {
        const std::size_t significant = number.find_first_not_of('0');
        if (significant == std::string::npos)
            return 0;
        // Leading zeros are gone, so at most three digits reach stoul and it cannot overflow:
        // "007" gives 7, "200" lies outside the list and gives 255.
        if (number.size() - significant <= 3 && GenreName(std::stoul(number.substr(significant))))
            return static_cast<std::uint8_t>(std::stoul(number.substr(significant)));
        return kNoGenre;
    }
    // The search takes the text with its parentheses, so "rock" gives 17 but "(Rock)" gives 255.
    const auto named = GenreNumber(text);
    return named ? static_cast<std::uint8_t>(*named) : kNoGenre;
}

std::string EncodeId3v1(const Id3v1Fields& fields, const Id3v1Fields& unchanged, std::string_view old)
{
    std::string tag(kId3v1Size, '\0');
    std::copy(kMarker.begin(), kMarker.end(), tag.begin());
    // The new track alone decides the layout written, while the old comment's place follows the
    // old tag's own version.
    const bool version11 = fields.track > 0;
    const Place oldComment = CommentPlace(IsId3v1(old) && IsVersion11(old));
    PutField(tag, kTitleField, fields.title, unchanged.title, old, kTitleField);
    PutField(tag, kArtistField, fields.artist, unchanged.artist, old, kArtistField);
    PutField(tag, kAlbumField, fields.album, unchanged.album, old, kAlbumField);
    PutField(tag, kYearField, fields.year, unchanged.year, old, kYearField);
    PutField(tag, CommentPlace(version11), fields.comment, unchanged.comment, old, oldComment);
    // The mark at 125 needs no write: the block began as zeros and the short comment stops before
    // it.
    if (version11)
        tag[kTrackByte] = static_cast<char>(fields.track);
    tag[kGenreByte] = static_cast<char>(Id3v1GenreNumber(fields.genre));
    return tag;
}

}  // namespace ID3v2
