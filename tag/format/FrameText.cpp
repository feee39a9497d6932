#include "tag/format/FrameText.h"

#include "tag/format/TextDecoding.h"
#include "tag/format/TextEncoding.h"

namespace ID3v2 {

namespace {

constexpr std::size_t kLanguageSize = 3;
constexpr std::string_view kWrittenLanguage = "eng";

std::vector<std::string> Values(std::uint8_t encoding, std::string_view bytes, int version)
{
    if (!IsKnownEncoding(encoding))
        return {};
    std::string text = DecodeText(encoding, bytes);
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    if (version < 4)
        return {text};
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t zero = text.find('\0', start);
        values.push_back(text.substr(start, zero == std::string::npos ? zero : zero - start));
        if (zero == std::string::npos)
            return values;
        start = zero + 1;
    }
}

}  // namespace

std::vector<std::string> TextValues(std::string_view data, int version)
{
    if (data.empty())
        return {};
    return Values(static_cast<std::uint8_t>(data[0]), data.substr(1), version);
}

std::string JoinValues(const std::vector<std::string>& values)
{
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i)
        joined += (i == 0 ? "" : " / ") + values[i];
    return joined;
}

std::optional<CommentParts> SplitComment(std::string_view data)
{
    if (data.size() < 1 + kLanguageSize)
        return std::nullopt;
    CommentParts parts;
    parts.encoding = static_cast<std::uint8_t>(data[0]);
    if (!IsKnownEncoding(parts.encoding))
        return std::nullopt;
    const std::string_view rest = data.substr(1 + kLanguageSize);
    const std::size_t end = TerminatorEnd(parts.encoding, rest);
    if (end == std::string_view::npos) {
        parts.description = rest;
        return parts;
    }
    parts.description = rest.substr(0, end - TerminatorSize(parts.encoding));
    parts.text = rest.substr(end);
    return parts;
}

bool IsPlainComment(std::string_view data)
{
    const std::optional<CommentParts> parts = SplitComment(data);
    // A description of a byte-order mark alone is empty.
    return parts && DecodeText(parts->encoding, parts->description).empty();
}

std::vector<std::string> CommentValues(std::string_view data, int version)
{
    const std::optional<CommentParts> parts = SplitComment(data);
    if (!parts)
        return {};
    return Values(parts->encoding, parts->text, version);
}

std::string TextFrameData(std::string_view text)
{
    const Encoding encoding = EncodingFor(text);
    return static_cast<char>(encoding) + EncodeIn(encoding, text);
}

std::string CommentFrameData(std::string_view comment)
{
    const Encoding encoding = EncodingFor(comment);
    std::string data(1, static_cast<char>(encoding));
    data += kWrittenLanguage;
    // The empty description with its terminator, which a UTF-16 text
    // carries already.
    data += EncodeIn(encoding, "");
    if (encoding == kLatin1)
        data += '\0';
    return data + EncodeIn(encoding, comment);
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
