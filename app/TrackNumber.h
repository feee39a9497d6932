// The track number that Save stores for the text of the track box.
#pragma once

#include <QString>

#include <cstdint>

// The box's text read as a whole number (decimal, or hexadecimal after $, x
// or 0x; leading spaces and a sign allowed). 1 to 255 come through as they
// are; a text that is no number, 0, a negative number and one above 255 all
// give 0, which means no track, as when such a number is read from a tag.
std::uint8_t TrackNumber(const QString& boxText);
