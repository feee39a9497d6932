/*
 * Reshapes the text that peer programs print or are given, taking one string and returning a new
 * one, with no state kept between calls. Split cuts a report into lines and fields, FromHex
 * restores the bytes of a field, and the rest convert a single value. None of them signals an
 * error: input they cannot read comes back unchanged or marked with "?".
 */
#include "PeerText.h"

namespace interop {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string JoinSurrogatePairs(std::string_view text)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(text[at])); };
    // ED A0..AF xx is a high surrogate, ED B0..BF xx a low one.
    const auto surrogate = [&](std::size_t at, unsigned low, unsigned high) {
        return at + 2 < text.size() && byte(at) == 0xED && byte(at + 1) >= low && byte(at + 1) <= high;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Each check needs three whole bytes, so the reads up to i + 5 stay inside the text. A
        // lone or cut-off surrogate is copied byte by byte.
        if (surrogate(i, 0xA0, 0xAF) && surrogate(i + 3, 0xB0, 0xBF)) {
            // ED A0 BC ED BE B5 gives D83C and DFB5, hence U+1F3B5, written as F0 9F 8E B5.
            const unsigned high = 0xD000 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
            const unsigned low = 0xD000 | (byte(i + 4) & 0x3F) << 6 | (byte(i + 5) & 0x3F);
            const unsigned c = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
            i += 6;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // E9 (é) becomes C3 A9.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string FromHex(std::string_view hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        // One bad digit spoils its whole pair: "4g" gives a single "?".
        bytes += high < 0 || low < 0 ? '?' : static_cast<char>(high * 16 + low);
    }
    if (hex.size() % 2 != 0)
        bytes += '?';
    return bytes;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // An empty text yields one empty piece, so the result has at least one element; "a\n"
        // yields "a" and "".
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::string WithoutGenreNumber(const std::string& text)
{
    const std::size_t open = text.rfind(" (");
    if (open == std::string::npos || text.empty() || text.back() != ')')
        return text;
    for (std::size_t i = open + 2; i + 1 < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return text;
    // At least one digit is required: "Rock (17)" becomes "Rock", while "Rock ()" stays.
    return open + 3 < text.size() ? text.substr(0, open) : text;
}

}  // namespace interop
