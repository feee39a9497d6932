/*
 * Reads a people list's data into UTF-8 texts, role and name in turn, and writes such texts back
 * as data under one encoding byte.
 */
#include "tag/format/PeopleList.h"

#include "tag/format/FrameText.h"
#include "tag/format/TextDecoding.h"
#include "tag/format/TextEncoding.h"

namespace ID3v2 {

bool IsPeopleListV24(std::string_view id)
{
    return id == "TIPL" || id == "TMCL";
}

std::optional<std::vector<std::string>> PeopleOf(std::string_view data)
{
    if (data.empty() || !IsKnownEncoding(static_cast<std::uint8_t>(data[0])))
        return std::nullopt;
    std::vector<std::string> texts = TextValues(data, 4);
    // A lone empty text means an empty list; left in, it would be padded below to a pair of empty
    // texts.
    if (texts.size() == 1 && texts[0].empty())
        texts.clear();
    if (texts.size() % 2 != 0)
        texts.emplace_back();
    return texts;
}

std::string PeopleListData(const std::vector<std::string>& texts)
{
    // One text beyond Latin-1 moves all of them to UTF-16, as the single encoding byte governs the
    // whole list.
    Encoding encoding = kLatin1;
    for (const std::string& text : texts)
        if (EncodingFor(text) != kLatin1)
            encoding = kUtf16;
    std::string data(1, static_cast<char>(encoding));
    for (const std::string& text : texts) {
        // A UTF-16 text ends in 00 00 already.
        data += EncodeIn(encoding, text);
        if (encoding == kLatin1)
            data += '\0';
    }
    return data;
}

}  // namespace ID3v2
