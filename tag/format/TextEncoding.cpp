/*
 * Chooses the encoding for a text and writes its bytes. EncodingFor and EncodeIn walk the text
 * with the same ForEachCharacter, so they agree on its characters. EncodeIn in kLatin1 needs a
 * text for which EncodingFor gives kLatin1, since the cast to one byte would cut off larger
 * characters.
 */
#include "tag/format/TextEncoding.h"

#include "tag/format/Utf8.h"

namespace ID3v2 {

namespace {

constexpr char kLittleEndianMark[] = "\xFF\xFE";

// Calls use with each character of the text, as EncodingFor takes them;
// texts of any length, so nothing is gathered.
template <class Use>
void ForEachCharacter(std::string_view text, Use use)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Unit unit = NextUtf8(text, at);
        use(unit.wellFormed ? unit.character : static_cast<unsigned char>(text[at]));
        // Moves one byte past the start of a broken unit, even a longer one, so each of its bytes
        // is looked at in turn.
        at += unit.wellFormed ? unit.length : 1;
    }
}

void AppendUnit(std::string& out, char32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

}  // namespace

Encoding EncodingFor(std::string_view text)
{
    bool latin1 = true;
    ForEachCharacter(text, [&](char32_t c) { latin1 = latin1 && c <= 0xFF; });
    return latin1 ? kLatin1 : kUtf16;
}

std::string EncodeIn(Encoding encoding, std::string_view text)
{
    std::string bytes;
    if (encoding == kLatin1) {
        bytes.reserve(text.size());
        ForEachCharacter(text, [&](char32_t c) { bytes += static_cast<char>(c); });
        return bytes;
    }
    bytes.append(kLittleEndianMark, kByteOrderMarkSize);
    ForEachCharacter(text, [&](char32_t c) {
        if (c < 0x10000) {
            AppendUnit(bytes, c);
        } else {
            // U+1F600 less 10000 is F600: the upper ten bits give D83D, the lower ten DE00.
            AppendUnit(bytes, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    });
    bytes.append(TerminatorSize(kUtf16), '\0');
    return bytes;
}

}  // namespace ID3v2
