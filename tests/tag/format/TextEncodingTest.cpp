#include "tag/format/CommentFrame.h"
#include "tag/format/FrameText.h"
#include "tag/format/TextEncoding.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace ID3v2;
using fixtures::Utf16LE;
using fixtures::Utf8;
using namespace std::string_literals;

namespace {

struct EncodeCase {
    const char* name;
    std::string text;  // as the tag object holds it
    std::string data;  // the text frame's data
};

// The encoding is chosen by the characters: Latin-1 where all of them fit,
// as the bytes have always been written; UTF-16 with FF FE and 00 00
// otherwise.
TEST(TextFrameData, WritesLatin1WhereItFitsAndUtf16Otherwise)
{
    const EncodeCase cases[] = {
        {"ASCII", "Title", "\0Title"s},
        {"Latin-1 characters as their bytes", Utf8(u"Caf\u00e9 \u00a0\u00ff"), "\0Caf\xE9 \xA0\xFF"s},
        // The edge of Latin-1: U+00FF is its last character, U+0100 the first beyond it.
        {"U+00FF as its byte", Utf8(u"\u00ff"), "\0\xFF"s},
        {"U+0100 in UTF-16", Utf8(u"\u0100"), "\x01\xFF\xFE\x00\x01\0\0"s},
        {"bytes that are no UTF-8 as their Latin-1 characters", "\xE9t\xE9 \xFF\x80"s, "\0\xE9t\xE9 \xFF\x80"s},
        {"a zero byte stays", "A\0B"s, "\0A\0B"s},
        {"Cyrillic", Utf8(u"\u041a\u0438\u043d\u043e"), "\x01"s + Utf16LE(u"\u041a\u0438\u043d\u043e") + "\0\0"s},
        {"CJK", Utf8(u"\u6771\u4eac"), "\x01\xFF\xFE\x71\x67\xAC\x4E\0\0"s},
        {"above U+FFFF as a surrogate pair", "\xF0\x9F\x8E\xB5"s, "\x01\xFF\xFE\x3C\xD8\xB5\xDF\0\0"s},
        {"Latin-1 and beyond in one text", Utf8(u"\u0141\u00f3d\u017a"),
         "\x01\xFF\xFE\x41\x01\xF3\x00\x64\x00\x7A\x01\0\0"s},
        {"a stray byte beside a character beyond Latin-1", "\xE9"s + Utf8(u"\u0416"),
         "\x01\xFF\xFE\xE9\x00\x16\x04\0\0"s},
        {"an encoded surrogate is three Latin-1 bytes", "\xED\xA0\x80"s, "\0\xED\xA0\x80"s},
        {"an overlong form is two Latin-1 bytes", "\xC0\xAF"s, "\0\xC0\xAF"s},
        {"a sequence cut short is each of its bytes", "\xE2\x82x\xF0\x9F\x8E"s, "\0\xE2\x82x\xF0\x9F\x8E"s},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(TextFrameData(c.text), c.data) << c.name;
}

TEST(CommentFrameData, LaysOutLanguageEmptyDescriptionAndComment)
{
    const EncodeCase cases[] = {
        {"Latin-1", "hello", "\0eng\0hello"s},
        {"Latin-1 character", Utf8(u"\u00e9"), "\0eng\0\xE9"s},
        {"UTF-16: the empty description keeps its mark and zero character", Utf8(u"\u0416"),
         "\x01" "eng" "\xFF\xFE\0\0" "\xFF\xFE\x16\x04\0\0"s},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(CommentFrameData(c.text), c.data) << c.name;
        // What is written reads back as the comment, with an empty description.
        EXPECT_TRUE(IsPlainComment(c.data)) << c.name;
        ASSERT_EQ(CommentValues(c.data, 3).size(), 1u) << c.name;
        EXPECT_EQ(CommentValues(c.data, 3)[0], c.text) << c.name;
    }
}

}  // namespace
