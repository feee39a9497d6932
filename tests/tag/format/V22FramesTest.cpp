#include "tag/format/V22Frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

// Every frame of version 2.2, and the ones iTunes adds to it, with the id
// version 3 gives the same frame; a frame version 3 has no place for, or an
// id of no version, has none.
TEST(V22Frames, TakeTheirVersion3Ids)
{
    const struct {
        const char* v22;
        std::optional<std::string> v23;
    } cases[] = {
        {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"EQU", "EQUA"}, {"ETC", "ETCO"},
        {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"},
        {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"},
        {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
        {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"},
        {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"}, {"TP1", "TPE1"},
        {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"},
        {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"}, {"TT2", "TIT2"},
        {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
        {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"},
        {"WXX", "WXXX"},
        // iTunes' own.
        {"TCP", "TCMP"}, {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSP", "TSOP"}, {"TST", "TSOT"},
        // No place in version 3, or no frame at all.
        {"CRM", std::nullopt}, {"LNK", std::nullopt}, {"GP1", std::nullopt}, {"MVN", std::nullopt},
        {"MVI", std::nullopt}, {"PCS", std::nullopt}, {"ZZZ", std::nullopt}, {"TIT2", std::nullopt},
        {"TT", std::nullopt}, {"", std::nullopt},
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
