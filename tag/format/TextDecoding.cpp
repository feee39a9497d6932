/*
 * Turns frame text in any of the four encodings into UTF-8 and finds where a terminated text ends.
 * DecodeText picks the decoder by the encoding byte, and the decoders carry zero characters
 * through as part of the text. A caller that wants only the first text cuts the bytes with
 * TerminatorEnd before decoding.
 */
#include "tag/format/TextDecoding.h"

#include "tag/format/Utf8.h"

namespace ID3v2 {

namespace {

std::uint32_t Byte(std::string_view bytes, std::size_t at)
{
    // The cast keeps a byte such as FF from being sign-extended to FFFFFFFF where char is signed.
    return static_cast<unsigned char>(bytes[at]);
}

std::string DecodeLatin1(std::string_view bytes)
{
    // Most text is ASCII, which stays as it is; a byte above it takes two.
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x80)
            out.push_back(byte);
        else
            AppendUtf8(out, static_cast<unsigned char>(byte));
    }
    return out;
}

std::string DecodeUtf8(std::string_view bytes)
{
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Unit unit = NextUtf8(bytes, at);
        AppendUtf8(out, unit.wellFormed ? unit.character : kReplacementCharacter);
        at += unit.length;
    }
    return out;
}

bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian, bool marked)
{
    const std::size_t units = bytes.size() / kUtf16UnitSize;  // an odd last byte is dropped
    // Captures bigEndian by reference, so a mark met in the loop changes how every later unit is
    // read.
    const auto unit = [&](std::size_t i) {
        const std::uint32_t first = Byte(bytes, 2 * i);
        const std::uint32_t second = Byte(bytes, 2 * i + 1);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    bool valueStart = true;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit(i);
        // For FE FF 00 41 the first unit reads as FFFE, the order flips, and the next unit is
        // 0041, "A".
        if (marked && valueStart && (u == 0xFEFF || u == 0xFFFE)) {
            // Read in the wrong order, the mark comes out as FFFE.
            if (u == 0xFFFE)
                bigEndian = !bigEndian;
            // Just one mark is skipped per value; a second one right behind it is kept as a
            // character.
            valueStart = false;
            continue;
        }
        // A zero character opens a new value, which may bring its own mark; without one, the order
        // in force carries on.
        valueStart = u == 0;
        if (IsHighSurrogate(u) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
            // The pair D83D DE00 gives 10000 + F400 + 200 = 1F600 in hexadecimal. The extra step
            // of i then passes the low half, which would otherwise count as unpaired.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

bool IsKnownEncoding(std::uint8_t encoding)
{
    return encoding <= kUtf8;
}

std::string DecodeText(std::uint8_t encoding, std::string_view bytes)
{
    switch (encoding) {
    case kLatin1:
        return DecodeLatin1(bytes);
    case kUtf16:
        return DecodeUtf16(bytes, false, true);
    case kUtf16BigEndian:
        return DecodeUtf16(bytes, true, false);
    case kUtf8:
        return DecodeUtf8(bytes);
    default:
        // An unknown encoding looks the same as an empty text here; IsKnownEncoding tells the two
        // apart.
        return {};
    }
}

std::size_t TerminatorEnd(std::uint8_t encoding, std::string_view bytes)
{
    if (TerminatorSize(encoding) == kUtf16UnitSize) {
        // Steps by whole units: in 41 00 00 42 the two zeros at offset 1 belong to different
        // characters and end nothing.
        for (std::size_t at = 0; at + 1 < bytes.size(); at += kUtf16UnitSize)
            if (bytes[at] == '\0' && bytes[at + 1] == '\0')
                return at + kUtf16UnitSize;
        return std::string_view::npos;
    }
    const std::size_t zero = bytes.find('\0');
    return zero == std::string_view::npos ? zero : zero + 1;
}

}  // namespace ID3v2
