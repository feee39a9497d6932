/*
 * Reads a timestamp from left to right, each part counting only when all the parts before it are
 * there. The text is taken only when the parts found fill its whole length, so one bad part
 * empties the entire result. The day and month then change places, and the time loses its colon
 * and seconds.
 */
#include "tag/format/Timestamps.h"

#include <algorithm>

namespace ID3v2 {

namespace {

bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the text holds the digits of count characters at the offset,
// behind the separator (none at offset 0).
bool HasPart(std::string_view text, std::size_t at, std::size_t count, char separator)
{
    // Checked first, so that neither the separator nor the digits are read past the end.
    if (text.size() < at + count)
        return false;
    return (at == 0 || text[at - 1] == separator) && IsDigits(text.substr(at, count));
}

}  // namespace

V23Date V23DateOf(std::string_view timestamp)
{
    // The parts of yyyy-MM-ddTHH:mm:ss, each behind its separator.
    const std::size_t lengths[] = {4, 7, 10, 13, 16, 19};
    if (std::find(std::begin(lengths), std::end(lengths), timestamp.size()) == std::end(lengths) ||
        !HasPart(timestamp, 0, 4, 0))
        return {};
    const bool month = HasPart(timestamp, 5, 2, '-');
    const bool day = month && HasPart(timestamp, 8, 2, '-');
    const bool hour = day && HasPart(timestamp, 11, 2, 'T');
    const bool minute = hour && HasPart(timestamp, 14, 2, ':');
    const bool second = minute && HasPart(timestamp, 17, 2, ':');
    const std::size_t given = second ? 19 : minute ? 16 : hour ? 13 : day ? 10 : month ? 7 : 4;
    // "2004-1x-05" has an allowed length of 10, but its month fails, so given stays 4 and nothing
    // is returned.
    if (given != timestamp.size())
        return {};
    V23Date date{std::string(timestamp.substr(0, 4)), {}, {}};
    // A month without a day gives the year alone: DDMM cannot hold half a date.
    if (day)
        date.dayMonth = std::string(timestamp.substr(8, 2)) + std::string(timestamp.substr(5, 2));
    if (minute)
        date.time = std::string(timestamp.substr(11, 2)) + std::string(timestamp.substr(14, 2));
    return date;
}

}  // namespace ID3v2
