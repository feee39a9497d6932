#include "tag/format/TextDecoding.h"

namespace ID3v2 {

namespace {

constexpr char kReplacement = '?';

void Append(std::string& out, std::uint32_t character)
{
    out += character <= 0xFF ? static_cast<char>(character) : kReplacement;
}

std::uint32_t Byte(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// The character of the UTF-8 sequence at bytes[at], and its length; length
// 0 when no valid sequence starts there.
std::size_t Utf8Sequence(std::string_view bytes, std::size_t at, std::uint32_t& character)
{
    const std::uint32_t lead = Byte(bytes, at);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        character = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint32_t next = Byte(bytes, at + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < least || surrogate || character > 0x10FFFF)
        return 0;
    return length;
}

std::string DecodeUtf8(std::string_view bytes, std::size_t maxLength)
{
    std::string out;
    for (std::size_t at = 0; at < bytes.size() && out.size() < maxLength;) {
        std::uint32_t character = 0;
        const std::size_t length = Utf8Sequence(bytes, at, character);
        if (length == 0) {
            out += kReplacement;
            ++at;
        } else {
            Append(out, character);
            at += length;
        }
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian, bool marked, std::size_t maxLength)
{
    const std::size_t units = bytes.size() / 2;  // an odd last byte is dropped
    const auto unit = [&](std::size_t i) {
        const std::uint32_t first = Byte(bytes, 2 * i);
        const std::uint32_t second = Byte(bytes, 2 * i + 1);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    bool valueStart = true;
    for (std::size_t i = 0; i < units && out.size() < maxLength; ++i) {
        std::uint32_t u = unit(i);
        if (marked && valueStart && (u == 0xFEFF || u == 0xFFFE)) {
            // Read in the wrong order, the mark comes out as FFFE.
            if (u == 0xFFFE)
                bigEndian = !bigEndian;
            valueStart = false;
            continue;
        }
        valueStart = u == 0;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            ++i;  // a pair: a character above U+FFFF
            out += kReplacement;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            u = kReplacement;
        Append(out, u);
    }
    return out;
}

}  // namespace

bool IsKnownEncoding(std::uint8_t encoding)
{
    return encoding <= kUtf8;
}

std::size_t MaxTextBytes(std::uint8_t encoding)
{
    switch (encoding) {
    case kLatin1:
        return kMaxTextLength;
    case kUtf16:
        return 2 + 4 * kMaxTextLength;
    default:
        return 4 * kMaxTextLength;
    }
}

std::string DecodeText(std::uint8_t encoding, std::string_view bytes, std::size_t maxLength)
{
    switch (encoding) {
    case kLatin1:
        return std::string(bytes.substr(0, maxLength));
    case kUtf16:
        return DecodeUtf16(bytes, false, true, maxLength);
    case kUtf16BigEndian:
        return DecodeUtf16(bytes, true, false, maxLength);
    case kUtf8:
        return DecodeUtf8(bytes, maxLength);
    default:
        return {};
    }
}

std::size_t TerminatorEnd(std::uint8_t encoding, std::string_view bytes)
{
    if (encoding == kUtf16 || encoding == kUtf16BigEndian) {
        for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
            if (bytes[at] == '\0' && bytes[at + 1] == '\0')
                return at + 2;
        return std::string_view::npos;
    }
    const std::size_t zero = bytes.find('\0');
    return zero == std::string_view::npos ? zero : zero + 1;
}

}  // namespace ID3v2
