#include "tag/format/V22Frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

TEST(V22Frames, TakeTheirVersion3Ids)
{
    const struct {
        const char* v22;
        std::optional<std::string> v23;
    } cases[] = {
        {"PIC", "APIC"}, {"ULT", "USLT"}, {"TXX", "TXXX"}, {"TPA", "TPOS"}, {"UFI", "UFID"}, {"POP", "POPM"},
        {"TCM", "TCOM"}, {"TP2", "TPE2"}, {"WXX", "WXXX"}, {"TCP", "TCMP"}, {"TS2", "TSO2"}, {"TSA", "TSOA"},
        {"TSC", "TSOC"}, {"TSP", "TSOP"}, {"TST", "TSOT"}, {"CRM", std::nullopt}, {"LNK", std::nullopt},
        {"GP1", std::nullopt}, {"MVN", std::nullopt}, {"PCS", std::nullopt}, {"ZZZ", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto id = ID3v2::V23IdOf(c.v22);
        EXPECT_EQ(id ? std::optional<std::string>(*id) : std::nullopt, c.v23) << c.v22;
    }
}

TEST(V22Frames, APictureNamesItsFormatByMimeType)
{
    const struct {
        const char* format;
        const char* mime;
    } cases[] = {
        {"JPG", "image/jpeg"}, {"jpg", "image/jpeg"}, {"Png", "image/png"}, {"PNG", "image/png"},
        {"GIF", "image/gif"},  {"BM1", "image/bm1"},  {"-->", "image/"},   {"J-G", "image/jg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ID3v2::MimeTypeOfImageFormat(c.format), c.mime) << c.format;

    EXPECT_EQ(ID3v2::V23DataOf("PIC", "\1JPG\3\xFF\xFE\0\0data"s), "\1image/jpeg\0\3\xFF\xFE\0\0data"s);
    EXPECT_EQ(ID3v2::V23DataOf("PIC", "\0JPG"s), std::nullopt);
    EXPECT_EQ(ID3v2::V23DataOf("TP2", "\0Band"s), "\0Band"s);
}

}  // namespace
