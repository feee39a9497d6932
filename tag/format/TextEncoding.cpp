#include "tag/format/TextEncoding.h"

#include "tag/format/Utf8.h"

#include <algorithm>
#include <vector>

namespace ID3v2 {

namespace {

constexpr char kLittleEndianMark[] = "\xFF\xFE";

std::vector<char32_t> Characters(std::string_view text)
{
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Unit unit = NextUtf8(text, at);
        characters.push_back(unit.wellFormed ? unit.character : static_cast<unsigned char>(text[at]));
        at += unit.wellFormed ? unit.length : 1;
    }
    return characters;
}

void AppendUnit(std::string& out, char32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

}  // namespace

Encoding EncodingFor(std::string_view text)
{
    const std::vector<char32_t> characters = Characters(text);
    return std::all_of(characters.begin(), characters.end(), [](char32_t c) { return c <= 0xFF; }) ? kLatin1
                                                                                                     : kUtf16;
}

std::string EncodeIn(Encoding encoding, std::string_view text)
{
    std::string bytes;
    if (encoding == kLatin1) {
        for (const char32_t c : Characters(text))
            bytes += static_cast<char>(c);
        return bytes;
    }
    bytes.append(kLittleEndianMark, kByteOrderMarkSize);
    for (const char32_t c : Characters(text)) {
        if (c < 0x10000) {
            AppendUnit(bytes, c);
        } else {
            AppendUnit(bytes, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    bytes.append(TerminatorSize(kUtf16), '\0');
    return bytes;
}

}  // namespace ID3v2
