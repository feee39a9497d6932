#include "tag/format/CommentFrame.h"

#include "tag/format/FrameText.h"
#include "tag/format/TextEncoding.h"

namespace ID3v2 {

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
    return ValuesIn(parts->encoding, parts->text, version);
}

std::string CommentFrameData(std::string_view comment)
{
    const Encoding encoding = EncodingFor(comment);
    std::string data(1, static_cast<char>(encoding));
    data += kWrittenLanguage;
    // The empty description and its zero character: in UTF-16 EncodeIn
    // gives the mark and the zero character of an empty text.
    data += EncodeIn(encoding, "");
    if (encoding == kLatin1)
        data.append(TerminatorSize(kLatin1), '\0');
    return data + EncodeIn(encoding, comment);
}

}  // namespace ID3v2
