#include "tag/format/TextDecoding.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace ID3v2;
using fixtures::Utf16BE;
using fixtures::Utf16LE;
using fixtures::Utf8;
using namespace std::string_literals;

namespace {

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The byte strings are std::string, and rows with a zero byte use the s suffix: a plain literal
// would end at the first zero and quietly test a shorter text.
struct DecodeCase {
    const char* name;
    std::uint8_t encoding;
    std::string bytes;
    std::string text;  // UTF-8
};

// The U+FFFD counts of the UTF-8 rows are what Python's
// bytes.decode("utf-8", "replace") gives for the same bytes.
TEST(DecodeText, GivesEveryCharacterAsUtf8AndOneReplacementPerBrokenUnit)
{
    // In UTF-8 a start that could still have become a character is replaced as one unit: E2 82
    // before x gives one U+FFFD. E0 80 AF gives three, because 80 may not follow E0, which leaves
    // each byte broken by itself. In UTF-16, B5 DF 3D D8 reads as DFB5 and then D83D, a low
    // surrogate before a high one, so neither finds its partner and each is replaced.
    const DecodeCase cases[] = {
        {"Latin-1: each byte its character", kLatin1, "Caf\xE9 \xA0\xFF\x80"s, Utf8(u"Caf\u00e9 \u00a0\u00ff\u0080")},
        {"Latin-1 zero byte", kLatin1, "A\0B"s, "A\0B"s},

        {"UTF-16 little-endian mark", kUtf16, Utf16LE(u"\u0413\u0440\u0443\u043f\u043f\u0430"),
         Utf8(u"\u0413\u0440\u0443\u043f\u043f\u0430")},
        {"UTF-16 big-endian mark", kUtf16, Utf16BE(u"\u6771\u4eac", true), Utf8(u"\u6771\u4eac")},
        {"UTF-16 without a mark is little-endian", kUtf16, Utf16LE(u"\u0141\u00f3d\u017a", false),
         Utf8(u"\u0141\u00f3d\u017a")},
        {"UTF-16 big-endian, encoding 2", kUtf16BigEndian, Utf16BE(u"\u05e9\u05dc\u05d5\u05dd"),
         Utf8(u"\u05e9\u05dc\u05d5\u05dd")},
        {"UTF-16 above U+FFFF", kUtf16, Utf16LE(u"a\U0001F3B5b"), "a\xF0\x9F\x8E\xB5" "b"},
        {"UTF-16 big-endian above U+FFFF", kUtf16BigEndian, Utf16BE(u"\U00010348"), "\xF0\x90\x8D\x88"},
        {"unpaired high surrogate", kUtf16, Utf16LE(u"a") + "\x00\xD8"s + Utf16LE(u"b", false), "a" + kR + "b"},
        {"high surrogate at the end", kUtf16BigEndian, Utf16BE(u"a") + "\xD8\x3D"s, "a" + kR},
        {"unpaired low surrogate", kUtf16BigEndian, "\xDC\x00"s + Utf16BE(u"a"), kR + "a"},
        {"surrogates in the wrong order: two", kUtf16, "\xFF\xFE\xB5\xDF\x3D\xD8"s, kR + kR},
        {"odd last byte dropped", kUtf16, Utf16LE(u"ab") + "c", "ab"},
        {"a mark alone", kUtf16, "\xFF\xFE"s, ""},
        {"a mark after a zero character sets the order again", kUtf16,
         Utf16LE(u"A") + "\0\0"s + Utf16BE(u"\u0411", true), Utf8(u"A\0\u0411"s)},

        {"UTF-8", kUtf8, Utf8(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"),
         Utf8(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1")},
        {"UTF-8 above U+FFFF", kUtf8, "\xF0\x9F\x8E\xB5"s, "\xF0\x9F\x8E\xB5"},
        {"stray continuation byte", kUtf8, "a\x80" "b"s, "a" + kR + "b"},
        {"lead byte at the end", kUtf8, "b\xC3"s, "b" + kR},
        {"overlong two bytes: two", kUtf8, "\xC0\xAF" "x"s, kR + kR + "x"},
        {"overlong three bytes: three", kUtf8, "\xE0\x80\xAF"s, kR + kR + kR},
        {"encoded surrogate: three", kUtf8, "\xED\xA0\x80"s, kR + kR + kR},
        {"three-byte sequence cut: one", kUtf8, "a\xE2\x82"s, "a" + kR},
        {"three-byte sequence broken: one", kUtf8, "\xE2\x82x"s, kR + "x"},
        {"four-byte sequence broken: one", kUtf8, "\xF0\x9F\x8Ex"s, kR + "x"},
        {"above U+10FFFF: four", kUtf8, "\xF4\x90\x80\x80"s, kR + kR + kR + kR},
        {"F5 starts nothing", kUtf8, "\xF5\x80"s, kR + kR},
        {"FF FE in UTF-8 is no mark", kUtf8, "\xFF\xFE"s, kR + kR},
        {"continuations behind a whole character", kUtf8, "\xE2\x82\xAC\x80\x80"s, "\xE2\x82\xAC" + kR + kR},

        {"unknown encoding", 4, "abc", ""},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeText(c.encoding, c.bytes), c.text) << c.name;
}

// The result is the offset just behind the terminator, not that of the terminator itself: the zero
// in "ab\0c" is at 2 and the answer is 3. Without a terminator it is npos, so a caller must check
// before using it as an offset.
TEST(TerminatorEnd, FindsTheFirstZeroCharacter)
{
    EXPECT_EQ(TerminatorEnd(kLatin1, "ab\0c"s), 3u);
    EXPECT_EQ(TerminatorEnd(kUtf8, "abc"), std::string::npos);
    // In UTF-16 only two zero bytes at an even offset end the text.
    EXPECT_EQ(TerminatorEnd(kUtf16, "\x41\x00\x00\x41\x00\x00"s), 6u);
    // The zero at offset 0 is the high byte of 'A'. The pair at offset 2 is the terminator, which
    // ends at 4.
    EXPECT_EQ(TerminatorEnd(kUtf16BigEndian, "\x00\x41\x00\x00"s), 4u);
    // The zeros at 1 and 2 belong to different units, and the second of these is cut short, so
    // there is no terminator.
    EXPECT_EQ(TerminatorEnd(kUtf16, "\x41\x00\x00"s), std::string::npos);
}

}  // namespace
