#include "tag/format/TextEncoding.h"

#include "tag/format/Utf8.h"

namespace ID3v2 {

namespace {

constexpr char kLittleEndianMark[] = "\xFF\xFE";

// How many bytes from at are ASCII, each a character of its own, the same
// byte in UTF-8 and in Latin-1.
std::size_t AsciiRun(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - at;
}

// Calls useAscii with each run of ASCII characters of the text, whole, so
// that the common text costs little however long it is, and use with each
// other character, as EncodingFor takes them; nothing is gathered.
template <class UseAscii, class Use>
void ForEachCharacter(std::string_view text, UseAscii useAscii, Use use)
{
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t run = AsciiRun(text, at); run > 0) {
            useAscii(text.substr(at, run));
            at += run;
            continue;
        }
        const Utf8Unit unit = NextUtf8(text, at);
        use(unit.wellFormed ? unit.character : static_cast<unsigned char>(text[at]));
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
    ForEachCharacter(text, [](std::string_view) {}, [&](char32_t c) { latin1 = latin1 && c <= 0xFF; });
    return latin1 ? kLatin1 : kUtf16;
}

std::string EncodeIn(Encoding encoding, std::string_view text)
{
    std::string bytes;
    if (encoding == kLatin1) {
        bytes.reserve(text.size());
        ForEachCharacter(text, [&](std::string_view ascii) { bytes += ascii; },
                         [&](char32_t c) { bytes += static_cast<char>(c); });
        return bytes;
    }
    bytes.append(kLittleEndianMark, kByteOrderMarkSize);
    const auto asciiUnits = [&bytes](std::string_view ascii) {
        // Each byte the low one of its unit; the high ones stay zero.
        const std::size_t from = bytes.size();
        bytes.resize(from + 2 * ascii.size(), '\0');
        for (std::size_t i = 0; i < ascii.size(); ++i)
            bytes[from + 2 * i] = ascii[i];
    };
    ForEachCharacter(text, asciiUnits, [&](char32_t c) {
        if (c < 0x10000) {
            AppendUnit(bytes, c);
        } else {
            AppendUnit(bytes, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    });
    bytes.append(TerminatorSize(kUtf16), '\0');
    return bytes;
}

}  // namespace ID3v2
