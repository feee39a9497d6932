#include "tag/format/TextReencoding.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using fixtures::Bytes;
using fixtures::Utf16BE;
using fixtures::Utf8;
using namespace std::string_literals;

namespace {

// UTF-16 as the program writes it: FF FE, little-endian units, 00 00.
std::string Utf16(std::u16string_view text)
{
    return fixtures::Utf16LE(text) + "\0\0"s;
}

TEST(Version3Data, ReencodesTheTextsOfKnownLayoutsInOneEncoding)
{
    const std::string omega = Utf8(u"\u03a9");
    const std::string eAcute = Utf8(u"\u00e9");
    const struct {
        const char* name;
        const char* id;
        std::string data;
        std::optional<std::string> written;
    } cases[] = {
        {"a text frame in UTF-8 that fits Latin-1; values joined by a slash", "TPE2", "\3Caf\xC3\xA9\0B\0"s,
         "\0Caf\xE9/B"s},
        {"a text frame beyond Latin-1", "TPE2", "\3" + omega, "\1"s + Utf16(u"\u03a9")},
        {"UTF-16 big-endian", "TCOM", "\2"s + Utf16BE(u"A\u03a9"), "\1"s + Utf16(u"A\u03a9")},
        {"an unpaired surrogate reads as U+FFFD", "TCOM", "\2"s + Bytes({0xD8, 0x00, 0, 'A'}),
         "\1"s + Utf16(u"\ufffdA")},
        {"a byte of no UTF-8 sequence is its Latin-1 character", "TCOM", "\3\xE9"s, "\0\xE9"s},
        {"TXXX: the description ended by a zero byte in Latin-1", "TXXX", "\3key\0value"s, "\0key\0value"s},
        {"TXXX: one encoding for both texts", "TXXX", "\3key\0"s + omega, "\1"s + Utf16(u"key") + Utf16(u"\u03a9")},
        {"WXXX: the address stays Latin-1", "WXXX", "\3" + omega + "\0http://a/"s,
         "\1"s + Utf16(u"\u03a9") + "http://a/"},
        {"COMM with a description", "COMM", "\3engd\0"s + omega, "\1eng"s + Utf16(u"d") + Utf16(u"\u03a9")},
        {"USLT: inner zero characters stay in it", "USLT", "\3eng\0a\0b"s, "\0eng\0a\0b"s},
        {"USER", "USER", "\3engterms"s, "\0engterms"s},
        {"APIC: MIME type, picture type and picture as they are", "APIC",
         "\3image/png\0\x03"s + omega + "\0PNG\0\xFF"s,
         "\1image/png\0\x03"s + Utf16(u"\u03a9") + "PNG\0\xFF"s},
        {"GEOB: both texts", "GEOB", "\3application/x\0f.bin\0desc\0OBJ"s,
         "\0application/x\0f.bin\0desc\0OBJ"s},
        {"a text frame in UTF-16 big-endian that fits Latin-1", "TALB", "\2"s + Utf16BE(u"Caf\u00e9"), "\0Caf\xE9"s},
        {"every zero character at a text's end was its terminator", "TIT2", "\3A\0\0"s, "\0A"s},
        {"... in UTF-16 big-endian too", "TIT2", "\2"s + Utf16BE(u"\u00e9") + "\0\0\0\0"s, "\0\xE9"s},
        {"... behind several values", "TPE1", "\3A\0"s + omega + "\0\0\0"s, "\1"s + Utf16(u"A/\u03a9")},
        {"TXXX in UTF-16 big-endian, the value beyond Latin-1", "TXXX",
         "\2"s + Utf16BE(u"k\u00e9") + "\0\0"s + Utf16BE(u"\u03a9"), "\1"s + Utf16(u"k\u00e9") + Utf16(u"\u03a9")},
        {"TXXX in UTF-8 that fits Latin-1", "TXXX", "\3cl" + eAcute + "\0v"s + eAcute, "\0cl\xE9\0v\xE9"s},
        {"WXXX in UTF-16 big-endian that fits Latin-1", "WXXX", "\2"s + Utf16BE(u"\u00e9") + "\0\0http://a/"s,
         "\0\xE9\0http://a/"s},
        {"COMM in UTF-16 big-endian that fits Latin-1", "COMM",
         "\2eng"s + Utf16BE(u"d\u00e9") + "\0\0"s + Utf16BE(u"caf\u00e9"), "\0engd\xE9\0caf\xE9"s},
        {"USLT in UTF-8 beyond Latin-1", "USLT", "\3eng" + omega + "\0l"s + eAcute,
         "\1eng"s + Utf16(u"\u03a9") + Utf16(u"l\u00e9")},
        {"USER in UTF-16 big-endian beyond Latin-1", "USER", "\2fra"s + Utf16BE(u"\u00e9\u03a9"),
         "\1fra"s + Utf16(u"\u00e9\u03a9")},
        {"APIC in UTF-8 that fits Latin-1", "APIC", "\3image/png\0\x03" "d"s + eAcute + "\0PNG"s,
         "\0image/png\0\x03" "d\xE9\0PNG"s},
        {"GEOB in UTF-8 that fits Latin-1", "GEOB", "\3application/x\0f"s + eAcute + ".bin\0d"s + eAcute + "sc\0OBJ"s,
         "\0application/x\0f\xE9.bin\0d\xE9sc\0OBJ"s},
        {"GEOB in UTF-16 big-endian beyond Latin-1", "GEOB",
         "\2application/x\0"s + Utf16BE(u"\u03a9.bin") + "\0\0"s + Utf16BE(u"d\u00e9") + "\0\0OBJ"s,
         "\1application/x\0"s + Utf16(u"\u03a9.bin") + Utf16(u"d\u00e9") + "OBJ"},
        {"Latin-1 and UTF-16 frames stay as they are", "TPE2", "\1\xFF\xFE" "A\0\0\0B\0"s,
         "\1\xFF\xFE" "A\0\0\0B\0"s},
        {"frames of other layouts stay as they are", "PRIV", "\3owner\0data"s, "\3owner\0data"s},
        {"SYLT in UTF-8 goes", "SYLT", "\3eng\2\1x\0\0\0\0\1"s, std::nullopt},
        {"OWNE in UTF-16 big-endian goes", "OWNE", "\2" "EUR1\0" "20270101"s, std::nullopt},
        {"SYLT in UTF-16 big-endian goes", "SYLT", "\2eng\2\1\0x\0\0\0\0\0\1"s, std::nullopt},
        {"OWNE in UTF-8 goes", "OWNE", "\3EUR1\0" "20270101S"s + eAcute, std::nullopt},
        {"COMR in UTF-8 goes", "COMR", "\3EUR1\0" "20271231http://a/\0\2S"s + eAcute + "\0d\0"s, std::nullopt},
        {"COMR in UTF-16 big-endian goes", "COMR",
         "\2EUR1\0" "20271231http://a/\0\2"s + Utf16BE(u"S") + "\0\0"s + Utf16BE(u"d") + "\0\0"s, std::nullopt},
        {"COMR in Latin-1 stays", "COMR", "\0EUR1\0" "20271231http://a/\0\2S\xE9\0d\0"s,
         "\0EUR1\0" "20271231http://a/\0\2S\xE9\0d\0"s},
        {"SYLT in Latin-1 stays", "SYLT", "\0eng\2\1x\0\0\0\0\1"s, "\0eng\2\1x\0\0\0\0\1"s},
        {"a picture without the end of its MIME type goes", "APIC", "\3image/png"s, std::nullopt},
        {"a TXXX without the end of its description goes", "TXXX", "\3key"s, std::nullopt},
        {"a comment shorter than its language goes", "COMM", "\3en"s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ID3v2::Version3Data(c.id, c.data), c.written);
    }
}

}  // namespace
