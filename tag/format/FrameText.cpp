/*
 * Reads values out of text frame data and makes such data for writing. TextValues takes off the
 * encoding byte and leaves the rest to ValuesIn, whose decoding keeps at most 1000 characters for
 * all values together. TextFrameData goes the other way.
 */
#include "tag/format/FrameText.h"

#include "tag/format/TextDecoding.h"
#include "tag/format/TextEncoding.h"

namespace ID3v2 {

std::vector<std::string> ValuesIn(std::uint8_t encoding, std::string_view bytes, int version)
{
    if (!IsKnownEncoding(encoding))
        return {};
    std::string text = DecodeText(encoding, bytes);
    // Done before the split, so a terminator makes no empty last value: in version 4 "A", zero,
    // "B", zero gives "A" and "B".
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    if (version < 4)
        return {text};
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t zero = text.find('\0', start);
        // With npos as the length, substr takes the rest.
        values.push_back(text.substr(start, zero == std::string::npos ? zero : zero - start));
        if (zero == std::string::npos)
            return values;
        start = zero + 1;
    }
}

std::vector<std::string> TextValues(std::string_view data, int version)
{
    if (data.empty())
        return {};
    return ValuesIn(static_cast<std::uint8_t>(data[0]), data.substr(1), version);
}

std::string JoinValues(const std::vector<std::string>& values)
{
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i)
        joined += (i == 0 ? "" : " / ") + values[i];
    return joined;
}

std::string TextFrameData(std::string_view text)
{
    const Encoding encoding = EncodingFor(text);
    return static_cast<char>(encoding) + EncodeIn(encoding, text);
}

std::string YearOfDate(const std::string& date)
{
    if (date.size() < 4)
        return date;
    for (std::size_t i = 0; i < 4; ++i)
        if (date[i] < '0' || date[i] > '9')
            return date;
    return date.substr(0, 4);
}

}  // namespace ID3v2
