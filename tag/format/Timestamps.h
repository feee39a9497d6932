// The dates of version 4 (TDRC, TDOR, ...) are timestamps, of which the
// first part alone may be given:
//   yyyy | yyyy-MM | yyyy-MM-dd | yyyy-MM-ddTHH | yyyy-MM-ddTHH:mm | yyyy-MM-ddTHH:mm:ss
// Version 3 keeps a date in pieces: TYER and TORY "yyyy", TDAT "DDMM",
// TIME "HHMM".
#pragma once

#include <string>
#include <string_view>

namespace ID3v2 {

// The version-3 pieces of a timestamp, each empty where the timestamp does
// not give all of it; all of them empty for a text that is no timestamp.
struct V23Date {
    std::string year;      // yyyy
    std::string dayMonth;  // DDMM
    std::string time;      // HHMM
};
V23Date V23DateOf(std::string_view timestamp);

}  // namespace ID3v2
