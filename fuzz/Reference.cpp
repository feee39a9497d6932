/*
 * Reads ID3v2 and ID3v1 tags out of a file held in one string, by simple passes over its bytes.
 * ReadTag settles the header, resynchronises the body where needed, steps over an extended header
 * and walks the frames, storing only raw data; decoding waits until the walk is over, so a later
 * frame simply replaces an earlier one. Text goes from bytes to code points, -1 marking a broken
 * unit, then to UTF-8, to values, and last through the trimming, track and genre rules. No state
 * is shared between calls. TagSize needs at least 10 bytes and ReadId3v1 needs 128, which the
 * caller must ensure.
 */
#include "Reference.h"

#include "tag/format/GenreNames.h"

#include <array>
#include <iterator>
#include <vector>
#include <string_view>

namespace reference {

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there, and trimming
// would eat the ends of UTF-8 characters.
bool Kept(char c)
{
    return static_cast<unsigned char>(c) > 32;
}

bool IsDecimal(char c)
{
    return std::string_view("0123456789").find(c) != std::string_view::npos;
}

bool IsHex(char c)
{
    return std::string_view("0123456789abcdefABCDEF").find(c) != std::string_view::npos;
}

// Only for characters that IsHex accepts; for others the failed search would be cast to a
// meaningless number.
std::uint32_t HexValue(char c)
{
    const std::string_view lower = "0123456789abcdef";
    const std::string_view upper = "0123456789ABCDEF";
    const std::size_t at = lower.find(c);
    return static_cast<std::uint32_t>(at != std::string_view::npos ? at : upper.find(c));
}

// Leaves the significant digits, so that callers can limit the size of a number by counting
// characters: "007" gives "7". Zeros alone give an empty string, which the callers' loops read as
// 0.
std::string WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

}  // namespace

std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && !Kept(text[first]))
        first++;
    std::size_t last = text.size();
    // Stopping at first, not at 0, keeps the length from going below zero when the whole text is
    // blank.
    while (last > first && !Kept(text[last - 1]))
        last--;
    return std::string(text, first, last - first);
}

std::string TrimRight(const std::string& text)
{
    std::size_t last = text.size();
    while (last > 0 && !Kept(text[last - 1]))
        last--;
    return std::string(text, 0, last);
}

std::optional<std::int32_t> StrToInt32(const std::string& text)
{
    std::string_view rest(text);
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    rest = rest.substr(0, rest.find('\0'));
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);

    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    bool hex = false;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            hex = true;
            rest.remove_prefix(prefix.size());
            // One prefix at most: going on would let "0x$1" pass as a number.
            break;
        }
    }
    // A sign or prefix with nothing behind it fails here; the digit loop would let the empty rest
    // through and it would become 0.
    if (rest.empty())
        return std::nullopt;
    for (const char c : rest)
        if (hex ? !IsHex(c) : !IsDecimal(c))
            return std::nullopt;

    const std::string digits = WithoutLeadingZeros(rest);
    if (hex) {
        // Eight significant digits fill the 32 bits exactly, so the sum below cannot lose any.
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char c : digits)
            pattern = pattern * 16 + HexValue(c);
        // Two's complement negation on the unsigned pattern, which has no overflow: "-$1" becomes
        // FFFFFFFF, read as -1, the same as "$FFFFFFFF".
        if (negative)
            pattern = ~pattern + 1;
        return static_cast<std::int32_t>(pattern);
    }
    // Ten digits stay far inside a long long, so the range test below sees the true value.
    if (digits.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    // The sign comes before the range test, because -2147483648 is allowed and 2147483648 is not.
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Only the whole text is trimmed, not the part before the slash: "5/12" gives 5, but "7 /9" leaves
// "7 ", whose trailing space makes the conversion fail, so the result is 0.
std::int32_t ParseTrack(const std::string& text)
{
    const std::string trimmed = Trim(text);
    std::size_t slash = 0;
    while (slash < trimmed.size() && trimmed[slash] != '/')
        slash++;
    return StrToInt32(trimmed.substr(0, slash)).value_or(0);
}

namespace {

bool AllDigits(const std::string& text)
{
    // Empty text is no number, so "()" in a genre does not count as a reference.
    if (text.empty())
        return false;
    for (const char c : text)
        if (!IsDecimal(c))
            return false;
    return true;
}

// The genre a reference of digits, RX or CR stands for; none for a number
// outside the list.
std::optional<std::string> NameOf(const std::string& reference)
{
    if (reference == "RX")
        return std::string("Remix");
    if (reference == "CR")
        return std::string("Cover");
    const std::string digits = WithoutLeadingZeros(reference);
    // Counted without leading zeros, so "0017" is still 17; the limit also keeps the sum below at
    // 999 or less, whatever the length of the text.
    if (digits.size() > 3)
        return std::nullopt;
    std::size_t number = 0;
    for (const char c : digits)
        number = number * 10 + static_cast<std::size_t>(c - '0');
    // The list itself is data, not a rule: the library's serves (and is
    // held against mutagen's by the interop tests).
    const std::optional<std::string_view> name = ID3v2::GenreName(number);
    if (!name)
        return std::nullopt;
    return std::string(*name);
}

}  // namespace

std::string ParseGenre(const std::string& text, bool numberIsReference)
{
    const std::string t = Trim(text);
    if (t.size() >= 2 && t[0] == '(' && t[1] == '(')
        return t.substr(1);
    // A number without a name in the list stays as the text it was.
    if (numberIsReference && AllDigits(t))
        return NameOf(t).value_or(t);

    std::vector<std::string> references;
    std::size_t i = 0;
    // Collects references from the front, with i left on the first character behind the last good
    // one. In "(4)(RX)Live" it takes "4" and "RX" and stops at i = 7, so "Live" is the name.
    while (i < t.size() && t[i] == '(') {
        std::size_t j = i + 1;
        while (j < t.size() && t[j] != ')')
            j++;
        // An unclosed parenthesis is no reference. As i still points at it, "(4)(abc" yields the
        // name "(abc".
        if (j == t.size())
            break;
        const std::string inside = t.substr(i + 1, j - i - 1);
        if (inside != "RX" && inside != "CR" && !AllDigits(inside))
            break;
        references.push_back(inside);
        i = j + 1;
    }
    if (references.empty())
        return t;
    if (i < t.size()) {
        std::string name = t.substr(i);
        // Handles an escaped parenthesis behind a reference: "(4)((live)" gives "(live)".
        if (name.size() >= 2 && name[0] == '(' && name[1] == '(')
            name.erase(0, 1);
        return name;
    }
    // Later references are passed over, and if the first has no name the whole text stays,
    // parentheses included.
    return NameOf(references.front()).value_or(t);
}

namespace {

// Gives the byte as 0 to 255 whether or not char is signed, so that sums and comparisons with
// values such as 0x80 hold. The index is not checked.
std::uint32_t At(const std::string& bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

std::string Resynchronised(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        // The zero is skipped without being looked at again, so FF 00 00 becomes FF 00: one zero
        // goes for each FF. An FF at the very end stays.
        if (At(bytes, i) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0')
            i++;
    }
    return out;
}

// The well-formed UTF-8 sequence at bytes[i]: its length, or 0 with in
// bad the length of the longest start of one there (at least 1), which is
// one broken unit as Unicode's recommended practice counts them (the ranges
// of the Unicode standard's table of well-formed UTF-8).
std::size_t Utf8Sequence(const std::string& bytes, std::size_t i, long& c, std::size_t& bad)
{
    const std::uint32_t b0 = At(bytes, i);
    bad = 1;
    if (b0 <= 0x7F) {
        c = static_cast<long>(b0);
        return 1;
    }
    std::size_t length = 0;
    // The second byte's range narrows for four lead bytes: E0 and F0 would otherwise allow
    // overlong forms, ED the surrogates, and F4 values above 10FFFF.
    std::uint32_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0;
        if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90;
        if (b0 == 0xF4)
            high = 0x8F;
    } else {
        // Continuation bytes, C0, C1 and F5 to FF cannot start a sequence; each is a broken unit
        // of one byte.
        return 0;
    }
    std::size_t k = 1;
    while (k < length && i + k < bytes.size()) {
        const std::uint32_t b = At(bytes, i + k);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            break;
        k++;
    }
    if (k < length) {
        // The k bytes that fitted make one broken unit, and the byte that did not fit is read
        // afresh: E2 82 41 gives bad = 2, then "A".
        bad = k;
        return 0;
    }
    // The lead byte gives its low bits and each further byte six more. E2 82 AC: 2, then 2 * 64 +
    // 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    c = static_cast<long>(b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07));
    for (k = 1; k < length; k++)
        c = c * 64 + static_cast<long>(At(bytes, i + k) & 0x3F);
    return length;
}

// The characters of UTF-8 bytes; -1 for each broken unit.
void Utf8Characters(const std::string& bytes, std::vector<long>& out)
{
    // Each round moves on, since bad is at least 1 when length is 0.
    for (std::size_t i = 0; i < bytes.size();) {
        long c = 0;
        std::size_t bad = 0;
        const std::size_t length = Utf8Sequence(bytes, i, c, bad);
        out.push_back(length ? c : -1);
        i += length ? length : bad;
    }
}

// Expects a code point from 0 to 10FFFF and does not check it. A negative value would take the
// first branch and put out a raw byte, so the -1 marks must be replaced beforehand.
void PutUtf8(long c, std::string& out)
{
    const auto put = [&](long value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 + c / 64);
        put(0x80 + c % 64);
    } else if (c < 0x10000) {
        put(0xE0 + c / 4096);
        put(0x80 + c / 64 % 64);
        put(0x80 + c % 64);
    } else {
        put(0xF0 + c / 262144);
        put(0x80 + c / 4096 % 64);
        put(0x80 + c / 64 % 64);
        put(0x80 + c % 64);
    }
}

// The characters of UTF-16 bytes; -1 for an unpaired surrogate. With marks,
// FF FE or FE FF at the start or after a zero unit chooses the order.
void Utf16Characters(const std::string& bytes, bool bigEndian, bool marks, std::vector<long>& out)
{
    std::vector<std::uint32_t> units;
    bool atStart = true;
    // An odd byte at the end is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t a = At(bytes, i), b = At(bytes, i + 1);
        if (marks && atStart && ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF))) {
            bigEndian = a == 0xFE;
            // Only one mark is taken at a time: in FF FE FF FE the second pair is the character
            // U+FEFF. The chosen order lasts until another mark, so values without their own mark
            // follow the one before.
            atStart = false;
            continue;
        }
        const std::uint32_t unit = bigEndian ? a * 256 + b : b * 256 + a;
        // A zero unit separates values, and the next value may open with its own mark.
        atStart = unit == 0;
        units.push_back(unit);
    }
    for (std::size_t i = 0; i < units.size(); i++) {
        const std::uint32_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0x3D * 1024 + 0x200 = 0x1F600.
            out.push_back(static_cast<long>(0x10000 + (u - 0xD800) * 1024 + (units[i + 1] - 0xDC00)));
            // Steps over the low half, which would otherwise be counted again as an unpaired
            // surrogate.
            i++;
        } else if (high || low) {
            out.push_back(-1);
        } else {
            out.push_back(static_cast<long>(u));
        }
    }
}

// The bytes in the encoding as UTF-8, U+FFFD for each broken unit.
std::string Decoded(int encoding, const std::string& bytes)
{
    // Encoding 0 is Latin-1, where the byte is the code point. Encoding 1 without a mark is read
    // as little-endian, since only encoding 2 starts out big-endian.
    std::vector<long> characters;
    if (encoding == 0)
        for (std::size_t i = 0; i < bytes.size(); i++)
            characters.push_back(static_cast<long>(At(bytes, i)));
    else if (encoding == 3)
        Utf8Characters(bytes, characters);
    else
        Utf16Characters(bytes, encoding == 2, encoding == 1, characters);
    std::string out;
    for (const long c : characters)
        PutUtf8(c >= 0 ? c : 0xFFFD, out);
    return out;
}

// Decodes before splitting, so that the zero bytes inside UTF-16 units are not taken for
// separators. Outside version 4 a zero character inside the text stays and there is one value.
std::vector<std::string> Values(int encoding, const std::string& bytes, int version)
{
    std::string text = Decoded(encoding, bytes);
    // Closing zeros go first, or a terminated text would end in an empty value: in version 4 "A",
    // 0, "B", 0 gives just "A" and "B".
    std::size_t keep = text.size();
    while (keep > 0 && text[keep - 1] == '\0')
        keep--;
    text.resize(keep);
    // Starting with one value keeps back() valid; empty text gives one empty value.
    std::vector<std::string> values(1);
    for (const char c : text) {
        if (c == '\0' && version == 4)
            values.emplace_back();
        else
            values.back() += c;
    }
    return values;
}

std::string Join(const std::vector<std::string>& values)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); i++)
        out += (i > 0 ? " / " : "") + values[i];
    return out;
}

// A comment's description and text, split at the first zero character.
struct Comment {
    // The other two members are still raw bytes in this encoding.
    int encoding;
    std::string description, text;
};

std::optional<Comment> SplitComment(const std::string& data)
{
    // One encoding byte and three of language come before the description.
    if (data.size() < 4)
        return std::nullopt;
    Comment c{static_cast<int>(At(data, 0)), "", ""};
    const std::string rest = data.substr(4);
    // Two-byte steps look for the zero at even offsets only: in 41 00 00 01 the two middle bytes
    // belong to different units and do not end the description.
    const std::size_t step = c.encoding == 1 || c.encoding == 2 ? 2 : 1;
    for (std::size_t i = 0; i + step <= rest.size(); i += step) {
        if (rest[i] == '\0' && rest[i + step - 1] == '\0') {
            c.description = rest.substr(0, i);
            c.text = rest.substr(i + step);
            return c;
        }
    }
    // Without a terminator everything is description and the text is empty.
    c.description = rest;
    return c;
}

// Reads big-endian. With base 128 the top bit is not masked off: 00 00 02 01 is 257 in base 128
// and 513 in base 256.
std::uint64_t Number(const std::string& bytes, std::size_t at, std::size_t count, std::uint64_t base)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; i++)
        value = value * base + At(bytes, at + i);
    return value;
}

// Bytes like these cannot be 7-bit groups, so ReadTag and FrameMayBeginAt then rule that reading
// out. Four bytes must exist from the given position.
bool TopBitIn(const std::string& bytes, std::size_t at)
{
    for (std::size_t i = 0; i < 4; i++)
        if (At(bytes, at + i) >= 0x80)
            return true;
    return false;
}

bool IdCharacter(char c, bool first)
{
    return (c >= 'A' && c <= 'Z') || (!first && c >= '0' && c <= '9');
}

// Whether a frame may begin at the position of the body (or the body end).
bool FrameMayBeginAt(const std::string& body, std::uint64_t at)
{
    if (at >= body.size())
        return at == body.size();
    const std::string next = body.substr(at, 10);
    // Padding, which may be shorter than a frame header, so this must come before the length test.
    if (next.find_first_not_of('\0') == std::string::npos)
        return true;
    if (next.size() < 10)
        return false;
    for (std::size_t i = 0; i < 4; i++)
        if (!IdCharacter(next[i], i == 0))
            return false;
    const std::uint64_t room = body.size() - at - 10;
    // It is not known which way the next frame writes its size, so it is enough that one reading
    // fits.
    return (!TopBitIn(next, 4) && Number(next, 4, 4, 128) <= room) || Number(next, 4, 4, 256) <= room;
}

// The header and the bytes its size field announces, each size byte taken
// whole.
std::uint64_t FramesEnd(const std::string& file)
{
    return 10 + Number(file, 6, 4, 128);
}

}  // namespace

std::int32_t TagSize(const std::string& file)
{
    const std::uint64_t total = FramesEnd(file) + (At(file, 3) == 4 && (At(file, 5) & 0x10) ? 10 : 0);
    // 0 is free to mean "does not fit", because a tag that fits has at least the ten bytes of its
    // header. The largest total is about 539 million, within the signed range.
    return total > file.size() ? 0 : static_cast<std::int32_t>(total);
}

std::string AsWritten(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        long c = 0;
        std::size_t bad = 0;
        const std::size_t length = Utf8Sequence(text, i, c, bad);
        // Moves on by one byte after a failure, not by the whole broken unit as decoding does: E2
        // 82 41 becomes the three characters E2, 82 and 41, and no byte is lost.
        PutUtf8(length ? c : static_cast<long>(At(text, i)), out);
        i += length ? length : 1;
    }
    return out;
}

std::optional<Fields> ReadTag(const std::string& file)
{
    if (file.size() < 10)
        return std::nullopt;
    Fields fields;
    // No tag is still an answer, with all fields at their defaults; nullopt is kept for a file too
    // short to have a header.
    if (file.substr(0, 3) != "ID3")
        return fields;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint64_t>(static_cast<unsigned char>(file[at])); };
    fields.exists = true;
    const int version = static_cast<int>(byte(3));
    const std::uint64_t flags = byte(5);
    fields.version = static_cast<std::uint8_t>(version);
    const std::uint64_t framesEnd = FramesEnd(file);
    fields.size = TagSize(file);
    if (version < 2 || version > 4 || fields.size == 0 || (version == 2 && (flags & 0x40)))
        return fields;

    // Ends before a version-4 footer. The range lies within the file, since a size of 0 has
    // already returned.
    std::string body = file.substr(10, framesEnd - 10);
    // Version 4 is left out here because its data is resynchronised frame by frame below, after it
    // has been cut out by the stored size.
    if (version < 4 && (flags & 0x80))
        body = Resynchronised(body);
    std::uint64_t position = 0;
    if (version >= 3 && (flags & 0x40)) {
        if (body.size() < 4)
            position = body.size();
        else if (version == 3)
            position = 4 + Number(body, 0, 4, 256);
        else
            position = TopBitIn(body, 0) ? Number(body, 0, 4, 256) : Number(body, 0, 4, 128);
    }

    // A row for each version from 2 to 4; the column is the slot in texts: title, artist, album,
    // track, year, genre, comment.
    const std::array<std::array<std::string_view, 7>, 3> ids = {{
        {"TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "COM"},
        {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"},
        {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"},
    }};
    std::array<std::string, 7> texts;
    std::string recordingTime;  // TDRC, versions 3 and 4
    std::string releaseTime;    // TDRL, the same
    const std::size_t headerSize = version == 2 ? 6 : 10;
    const std::size_t idSize = version == 2 ? 3 : 4;
    // The first test guards the unsigned subtraction: an extended header or a frame may have put
    // position beyond the body.
    while (position < body.size() && body.size() - position >= headerSize) {
        const std::string id = body.substr(position, idSize);
        if (id[0] < 'A' || id[0] > 'Z')
            break;
        std::uint64_t size = 0;
        if (version == 2) {
            size = Number(body, position + 3, 3, 256);
        } else if (version == 3 || TopBitIn(body, position + 4)) {
            size = Number(body, position + 4, 4, 256);
        } else {
            const std::uint64_t groups = Number(body, position + 4, 4, 128);
            const std::uint64_t plain = Number(body, position + 4, 4, 256);
            const std::uint64_t start = position + 10;
            // The 7-bit reading wins unless only the plain one lands well. Bytes 00 00 01 00 mean
            // 128, or 256 if no frame may begin 128 bytes on but one may 256 bytes on.
            size = !FrameMayBeginAt(body, start + groups) && FrameMayBeginAt(body, start + plain) ? plain : groups;
        }
        const std::uint64_t start = position + headerSize;
        // Moved on before any continue below, so that a skipped frame cannot be met again.
        position = start + size;

        int slot = -1;
        for (int k = 0; k < 7; k++)
            if (id == ids[static_cast<std::size_t>(version - 2)][static_cast<std::size_t>(k)])
                slot = k;
        const bool isRecordingTime = version >= 3 && id == "TDRC";
        const bool isReleaseTime = version >= 3 && id == "TDRL";
        if (slot < 0 && !isRecordingTime && !isReleaseTime)
            continue;
        // A field's frame that claims more than the file holds is not read,
        // and nothing after it; resynchronised, a frame past the tag's end
        // is past the file's where the tag ends with the file.
        const bool resynchronised = version < 4 && (flags & 0x80);
        // Adding the 10 header bytes turns a place in the body into one in the file. Frames of no
        // interest have already gone past this test.
        if (10 + start + size > file.size() || (resynchronised && start + size > body.size() && framesEnd >= file.size()))
            break;

        const std::uint64_t available = body.size() - start;
        std::string data = body.substr(start, size < available ? size : available);
        // The byte just before the data is the second flag byte of the frame header.
        const std::uint64_t format = version == 2 ? 0 : At(body, start - 1);
        bool resynchronise = false;
        if (version == 3) {
            if (format & 0xC0)
                continue;
            if (format & 0x20)
                data.erase(0, 1);
        } else if (version == 4) {
            if (format & 0x0C)
                continue;
            // The group byte lies before the data length, and both go before resynchronising, so
            // they are counted in stored bytes. Erasing more than there is just empties the data,
            // which is caught below.
            if (format & 0x40)
                data.erase(0, 1);
            if (format & 0x01)
                data.erase(0, 4);
            resynchronise = (format & 0x02) || (flags & 0x80);
        }
        // A frame left aside here does not clear what an earlier one of the same field stored.
        if (data.empty() || At(data, 0) > 3)
            continue;
        if (resynchronise)
            data = Resynchronised(data);
        if (isRecordingTime) {
            recordingTime = data;
        } else if (isReleaseTime) {
            releaseTime = data;
        } else if (slot == 6) {
            const auto comment = SplitComment(data);
            // Judged after decoding, so a UTF-16 description that is only a byte order mark counts
            // as empty.
            if (comment && Decoded(comment->encoding, comment->description).empty())
                texts[6] = data;
        } else {
            texts[static_cast<std::size_t>(slot)] = data;
        }
    }

    const auto text = [&](const std::string& data) {
        // Empty data means no such frame was kept, since stored data has at least its encoding
        // byte.
        return data.empty() ? std::string() : Join(Values(static_cast<int>(At(data, 0)), data.substr(1), version));
    };
    fields.title = Trim(text(texts[0]));
    fields.artist = Trim(text(texts[1]));
    fields.album = Trim(text(texts[2]));
    const std::int32_t track = ParseTrack(text(texts[3]));
    // Tested before narrowing: 257 would otherwise turn into track 1.
    fields.track = track >= 1 && track <= 255 ? static_cast<std::uint8_t>(track) : 0;
    // The frame's presence decides, not its text: a blank year frame still keeps the recording and
    // release times from being used.
    if (!texts[4].empty()) {
        fields.year = Trim(text(texts[4]));
    } else {
        fields.year = Trim(text(recordingTime.empty() ? releaseTime : recordingTime));
        // "2004-05-01" is cut to "2004"; text that does not start with four digits stays whole.
        if (fields.year.size() >= 4 && AllDigits(fields.year.substr(0, 4)))
            fields.year.resize(4);
    }
    if (!texts[5].empty()) {
        // Values are parsed one by one before joining: version-4 values "17" and "(RX)" become
        // "Rock / Remix".
        std::vector<std::string> values = Values(static_cast<int>(At(texts[5], 0)), texts[5].substr(1), version);
        for (std::string& value : values)
            value = ParseGenre(value, version == 4);
        // Only the right end is trimmed, because a name behind a reference keeps its leading
        // space: "(4) Live" gives " Live".
        fields.genre = TrimRight(Join(values));
    }
    if (const auto comment = SplitComment(texts[6]))
        fields.comment = Trim(Join(Values(comment->encoding, comment->text, version)));
    return fields;
}

std::optional<std::size_t> Id3v1At(const std::string& file)
{
    // The length test comes first, as the subtraction would wrap for a shorter file.
    if (file.size() < 128 || file.compare(file.size() - 128, 3, "TAG") != 0)
        return std::nullopt;
    std::size_t start = 0;
    if (file.size() >= 10 && file.compare(0, 3, "ID3") == 0) {
        start = static_cast<std::size_t>(TagSize(file));
        if (start == 0)
            return std::nullopt;
    }
    // In a file of 300 bytes with a tag of 200 at the start, the last 128 begin at 172, inside
    // that tag, so they do not count.
    if (file.size() - 128 < start)
        return std::nullopt;
    return file.size() - 128;
}

Fields ReadId3v1(const std::string& tag)
{
    const auto text = [&tag](std::size_t at, std::size_t size) {
        std::string bytes = tag.substr(at, size);
        // Cut at the zero before trimming, so leftovers behind the zero do not count and blanks
        // just before it go too.
        bytes = TrimRight(bytes.substr(0, bytes.find('\0')));
        std::string utf8;
        for (const char c : bytes)
            PutUtf8(static_cast<unsigned char>(c), utf8);
        return utf8;
    };
    // Both conditions are needed: with byte 126 also zero there is no track, and the comment has
    // its full 30 bytes.
    const bool version11 = tag[125] == '\0' && tag[126] != '\0';
    Fields fields;
    fields.title = text(3, 30);
    fields.artist = text(33, 30);
    fields.album = text(63, 30);
    fields.year = Trim(text(93, 4));
    fields.comment = text(97, version11 ? 28 : 30);
    fields.track = version11 ? static_cast<std::uint8_t>(tag[126]) : 0;
    // Cast so that numbers from 128 up do not turn negative; a number without a name leaves the
    // genre empty.
    if (const auto name = ID3v2::GenreName(static_cast<unsigned char>(tag[127])))
        fields.genre = std::string(*name);
    return fields;
}

}  // namespace reference
