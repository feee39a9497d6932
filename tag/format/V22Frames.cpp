/*
 * Turns version-2 ids into version-3 ones through a fixed table and rebuilds the data of PIC, the
 * one frame whose layout changes. The id and the data are converted by separate calls that share
 * no state, and both go by the version-2 id.
 */
#include "tag/format/V22Frames.h"

#include <utility>

namespace ID3v2 {

namespace {

// The frames of version 2.2, and the ones iTunes adds to it.
constexpr std::pair<std::string_view, std::string_view> kV23Ids[] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"EQU", "EQUA"},
    {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"},
    {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"},
    {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"},
    {"TEN", "TENC"}, {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
    {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"},
    {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"},
    {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"},
    {"TSI", "TSIZ"}, {"TSP", "TSOP"}, {"TSS", "TSSE"}, {"TST", "TSOT"}, {"TT1", "TIT1"}, {"TT2", "TIT2"},
    {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
    {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"},
    {"WXX", "WXXX"},
};

constexpr std::size_t kFormatSize = 3;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares with ASCII ranges, so neither the locale nor the sign of a byte above 7F matters.
bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<std::string_view> V23IdOf(std::string_view v22Id)
{
    // The match is exact, case included. The view returned points to a string literal, so it stays
    // valid after the call.
    for (const auto& [v22, v23] : kV23Ids)
        if (v22 == v22Id)
            return v23;
    return std::nullopt;
}

std::string MimeTypeOfImageFormat(std::string_view format)
{
    std::string lower;
    for (const char c : format)
        lower += Lower(c);
    // The one format whose type is not its own letters; "PNG" becomes image/png through the
    // general rule below.
    if (lower == "jpg")
        return "image/jpeg";
    std::string type = "image/";
    for (const char c : lower)
        if (IsLetterOrDigit(c))
            type += c;
    return type;
}

std::optional<std::string> V23DataOf(std::string_view v22Id, std::string_view data)
{
    if (v22Id != "PIC")
        return std::string(data);
    // Five bytes at least: encoding, three letters, picture type. The description and picture
    // behind them are not checked.
    if (data.size() < 1 + kFormatSize + 1)
        return std::nullopt;
    std::string apic(1, data[0]);
    apic += MimeTypeOfImageFormat(data.substr(1, kFormatSize));
    apic += '\0';
    // Continues at offset 4, the picture type: 00 "PNG" 03 ... becomes 00 "image/png" 00 03 ...,
    // and the rest is copied as it stands.
    apic += data.substr(1 + kFormatSize);
    return apic;
}

}  // namespace ID3v2
