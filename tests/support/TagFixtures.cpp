#include "TagFixtures.h"

#include "tag/format/Coding.h"

namespace fixtures {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// The size bytes go in unchecked, so they may disagree with the body or have their top bits set.
std::string Header(int version, std::initializer_list<int> sizeBytes, int flags)
{
    return "ID3" + Bytes({version, 0, flags}) + Bytes(sizeBytes);
}

// The size leaves out the ten header bytes. A body of 257 bytes is stored as 00 00 02 01, since 2
// * 128 + 1 = 257.
std::string HeaderFor(std::size_t bodySize, int version, int flags)
{
    return "ID3" + Bytes({version, 0, flags}) + SevenBitGroups(static_cast<std::uint32_t>(bodySize));
}

// The size is a plain big-endian number, as version 3 has it, and need not match the data's
// length.
std::string FrameWithSize(const std::string& id, std::uint32_t size, const std::string& data)
{
    char stored[4];
    ID3v2::EncodeBigEndian(stored, size, sizeof stored);
    return id + std::string(stored, sizeof stored) + Bytes({0, 0}) + data;
}

std::string Frame(const std::string& id, const std::string& data)
{
    return FrameWithSize(id, static_cast<std::uint32_t>(data.size()), data);
}

// The leading zero byte is the encoding mark for Latin-1, so the text must be in Latin-1 already.
std::string TextData(const std::string& text)
{
    return std::string(1, '\0') + text;
}

std::string TextFrame(const std::string& id, const std::string& text)
{
    return Frame(id, TextData(text));
}

// The header's size counts the padding too, so a reader finds the audio right after the zeros.
std::string Tag(const std::string& frames, std::size_t padding)
{
    return HeaderFor(frames.size() + padding) + frames + std::string(padding, '\0');
}

std::string TagOf(int version, const std::string& body, int flags)
{
    return HeaderFor(body.size(), version, flags) + body;
}

std::string SevenBitGroups(std::uint32_t value)
{
    char stored[ID3v2::kSevenBitGroupsSize];
    ID3v2::EncodeSevenBitGroups(stored, value);
    return std::string(stored, sizeof stored);
}

// Version 2.2 frames have a three-letter id, a three-byte size and no flags.
std::string FrameV22(const std::string& id, const std::string& data)
{
    char stored[3];
    ID3v2::EncodeBigEndian(stored, static_cast<std::uint32_t>(data.size()), sizeof stored);
    return id + std::string(stored, sizeof stored) + data;
}

// Version 2.4 stores frame sizes in seven-bit groups: 200 bytes give 00 00 01 48, where
// FrameWithSize would write 00 00 00 C8.
std::string FrameV24(const std::string& id, const std::string& data, int statusFlags, int formatFlags)
{
    return id + SevenBitGroups(static_cast<std::uint32_t>(data.size())) + Bytes({statusFlags, formatFlags}) + data;
}

namespace {

std::string Utf16(std::u16string_view text, bool bigEndian, bool mark)
{
    std::string bytes;
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    // The mark goes through put like the text, so it comes out as FF FE in little-endian and FE FF
    // in big-endian.
    if (mark)
        put(0xFEFF);
    for (const char16_t unit : text)
        put(unit);
    return bytes;
}

}  // namespace

std::string Utf16LE(std::u16string_view text, bool mark)
{
    return Utf16(text, false, mark);
}

std::string Utf16BE(std::u16string_view text, bool mark)
{
    return Utf16(text, true, mark);
}

std::string Utf8(std::u16string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // Joins a surrogate pair and steps past its second half: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600, written as F0 9F 98 80. A high surrogate at the very end has no
        // partner and is written alone in three bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// Puts a zero after every FF, whatever follows it, so FF 00 becomes FF 00 00 and a trailing FF
// gets one as well.
std::string Unsynchronise(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        out += c;
        if (c == '\xFF')
            out += '\0';
    }
    return out;
}

std::string Audio(std::size_t size)
{
    std::string bytes(size, '\0');
    // An MPEG frame sync first, then a pattern that never repeats with a
    // period that a misplaced copy could hide behind.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    // Written after the loop, which fills these two bytes as well; a shorter result has no sync.
    if (size >= 2) {
        bytes[0] = static_cast<char>(0xFF);
        bytes[1] = static_cast<char>(0xFB);
    }
    return bytes;
}

// Always 128 bytes for any input: 3 + 30 + 30 + 30 + 4 + 30 + 1. Longer texts are cut by bytes and
// shorter ones filled with zeros.
std::string Id3v1Tag(const std::string& title, const std::string& artist, const std::string& album,
                     const std::string& year, const std::string& comment, int track, int genre)
{
    const auto field = [](const std::string& text, std::size_t size) {
        std::string bytes = text.substr(0, size);
        bytes.resize(size, '\0');
        return bytes;
    };
    std::string tag = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4);
    // A track takes the comment's last two bytes, a zero and then the number, which leaves 28 for
    // the text. Track 0 means none and keeps all 30.
    if (track != 0)
        tag += field(comment, 28) + '\0' + static_cast<char>(track);
    else
        tag += field(comment, 30);
    return tag + static_cast<char>(genre);
}

}  // namespace fixtures
