#include "PeerText.h"

#include <cstdio>

namespace interop {

namespace {

std::string Escaped(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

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

std::string Utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                : (lead & 0xF8) == 0xF0 ? 4
                                                                        : 0;
        unsigned code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
            if ((next & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (length == 0) {
            latin1 += Escaped("\\x%02x", lead);
            ++i;
            continue;
        }
        latin1 += code <= 0xFF ? std::string(1, static_cast<char>(code)) : Escaped("\\u{%x}", code);
        i += length;
    }
    return latin1;
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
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
    return open + 3 < text.size() ? text.substr(0, open) : text;
}

}  // namespace interop
