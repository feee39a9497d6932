/*
 * Reads and writes one UTF-8 character at a time. NextUtf8 decodes the sequence at an offset or
 * reports a broken unit, with the length to skip in either case; the caller moves the offset on.
 * AppendUtf8 is the reverse and checks nothing, so its caller must pass a code point up to 10FFFF
 * that is no surrogate.
 */
#include "tag/format/Utf8.h"

namespace ID3v2 {

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8Unit NextUtf8(std::string_view bytes, std::size_t at)
{
    // The offset must be below the size of the bytes.
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {true, lead, 1};
    // The sequence's length, and the range of its second byte, which rules
    // out overlong forms, surrogates and characters above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t character = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // A continuation byte, C0, C1 or F5 to FF cannot start a sequence.
        return {false, 0, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= bytes.size())
            return {false, 0, k};
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        const bool fits = k == 1 ? next >= low && next <= high : IsContinuation(next);
        // The byte that does not fit is left for the next call: E2 82 41 is a broken unit of 2,
        // then "A".
        if (!fits)
            return {false, 0, k};
        character = character << 6 | (next & 0x3F);
    }
    return {true, character, length};
}

void AppendUtf8(std::string& out, char32_t character)
{
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | character >> 6);
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | character >> 12);
        out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | character >> 18);
        out += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace ID3v2
