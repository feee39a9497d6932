#include "Reference.h"

#include <array>
#include <string_view>

namespace reference {

namespace {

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

std::uint32_t HexValue(char c)
{
    const std::string_view lower = "0123456789abcdef";
    const std::string_view upper = "0123456789ABCDEF";
    const std::size_t at = lower.find(c);
    return static_cast<std::uint32_t>(at != std::string_view::npos ? at : upper.find(c));
}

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
            break;
        }
    }
    if (rest.empty())
        return std::nullopt;
    for (const char c : rest)
        if (hex ? !IsHex(c) : !IsDecimal(c))
            return std::nullopt;

    const std::string digits = WithoutLeadingZeros(rest);
    if (hex) {
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char c : digits)
            pattern = pattern * 16 + HexValue(c);
        if (negative)
            pattern = ~pattern + 1;
        return static_cast<std::int32_t>(pattern);
    }
    if (digits.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t ParseTrack(const std::string& text)
{
    const std::string trimmed = Trim(text);
    std::size_t slash = 0;
    while (slash < trimmed.size() && trimmed[slash] != '/')
        slash++;
    return StrToInt32(trimmed.substr(0, slash)).value_or(0);
}

std::string ParseGenre(const std::string& text)
{
    const std::string trimmed = Trim(text);
    std::size_t afterLast = 0;
    for (std::size_t i = 0; i < trimmed.size(); ++i)
        if (trimmed[i] == ')')
            afterLast = i + 1;
    return trimmed.substr(afterLast);
}

std::optional<Fields> ReadTag(const std::string& file)
{
    if (file.size() < 10)
        return std::nullopt;
    Fields fields;
    if (file.substr(0, 3) != "ID3")
        return fields;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint64_t>(static_cast<unsigned char>(file[at])); };
    fields.exists = true;
    fields.version = static_cast<std::uint8_t>(byte(3));
    const std::uint64_t total = byte(6) * 2097152 + byte(7) * 16384 + byte(8) * 128 + byte(9) + 10;
    fields.size = total > file.size() ? 0 : static_cast<std::int32_t>(total);
    if (fields.version != 3 || fields.size == 0)
        return fields;

    constexpr std::array<std::string_view, 7> kIds = {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"};
    std::array<std::string, 7> texts;
    std::uint64_t position = 10;
    while (position < total && position < file.size()) {
        if (file.size() - position < 10)
            break;
        const std::string id = file.substr(position, 4);
        if (id[0] < 'A' || id[0] > 'Z')
            break;
        const std::uint64_t size =
            byte(position + 4) << 24 | byte(position + 5) << 16 | byte(position + 6) << 8 | byte(position + 7);
        const std::uint64_t start = position + 10;
        const std::uint64_t wanted = size < 250 ? size : 250;
        if (file.size() - start < wanted)
            break;
        std::string data = file.substr(start, wanted);
        data.resize(250, '\0');
        for (std::size_t slot = 0; slot < kIds.size(); ++slot)
            if (id == kIds[slot])
                texts[slot] = data;
        position = start + size;
    }

    fields.title = Trim(texts[0]);
    fields.artist = Trim(texts[1]);
    fields.album = Trim(texts[2]);
    const std::int32_t track = ParseTrack(texts[3]);
    fields.track = track >= 0 && track <= 255 ? static_cast<std::uint8_t>(track) : 0;
    fields.year = Trim(texts[4]);
    fields.genre = ParseGenre(texts[5]);
    fields.comment = texts[6].size() < 5 ? std::string() : Trim(texts[6].substr(4));
    return fields;
}

}  // namespace reference
