/*
 * Trims blanks from byte strings and reads whole numbers out of them. Trim and TrimRight share one
 * backward scan, TrackFromText narrows StrToInt32 to the range of a track byte, and
 * ParseTrackTotal yields the digits that TrackTotalNumber expects. Malformed numbers are answered
 * by no value, 0 or an empty string.
 */
#include "tag/format/Text.h"

#include <cstddef>

namespace ID3v2 {

bool IsBlank(char byte)
{
    // Where char is signed, byte 0xC3 would compare as -61 without the cast and count as blank,
    // and trimming would cut into UTF-8 letters.
    return static_cast<unsigned char>(byte) <= 32;
}

namespace {

// The end of the text once its trailing blanks, down to begin, are gone.
std::size_t EndWithoutBlanks(const std::string& text, std::size_t begin)
{
    std::size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return end;
}

}  // namespace

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    // The backward scan stops at begin, so a text of blanks alone gives an empty result and no
    // negative length.
    const std::size_t end = EndWithoutBlanks(text, begin);
    return text.substr(begin, end - begin);
}

std::string TrimRight(const std::string& text)
{
    return text.substr(0, EndWithoutBlanks(text, 0));
}

namespace {

int HexDigitValue(char c)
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

std::optional<std::int32_t> StrToInt32(const std::string& text)
{
    const std::size_t zero = text.find('\0');
    const std::size_t end = zero == std::string::npos ? text.size() : zero;

    std::size_t i = 0;
    while (i < end && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    // Ends an empty text, and a sign or prefix without digits, such as "-" or "0x".
    if (i == end)
        return std::nullopt;

    if (hex) {
        std::uint32_t value = 0;
        int significantDigits = 0;
        for (; i < end; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0)
                return std::nullopt;
            // Leading zeros are not counted: "$00000000FF" is 255, while a ninth significant digit
            // is refused before the shift could push bits out.
            if (significantDigits > 0 || digit != 0)
                ++significantDigits;
            if (significantDigits > 8)
                return std::nullopt;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        // Negation wraps in unsigned arithmetic: "-$1" becomes FFFFFFFF, returned as -1.
        if (negative)
            value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    // The magnitude may reach 2^31 only for a negative number.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the 64-bit value from overflowing, however long the text
        // is.
        if (value > limit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // "2147483648" gets through the loop and is refused here; "-2147483648" is negative by now and
    // passes.
    if (value >= limit)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::uint8_t TrackFromText(const std::string& text)
{
    const std::optional<std::int32_t> number = StrToInt32(text);
    // "3/12" gives 0, because the slash is no digit.
    return number && *number >= 1 && *number <= 255 ? static_cast<std::uint8_t>(*number) : 0;
}

std::string ParseTrackTotal(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string total = Trim(text.substr(slash + 1));
    const bool digits = !total.empty() && total.find_first_not_of("0123456789") == std::string::npos;
    return digits ? total : std::string();
}

std::uint32_t TrackTotalNumber(const std::string& digits)
{
    // The characters must all be digits, as ParseTrackTotal returns them. "4294967295" is the
    // largest total kept; one more gives 0.
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX)
            return 0;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace ID3v2
