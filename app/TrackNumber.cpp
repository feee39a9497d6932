/*
 * Takes the box's text through TagText, then parses it as a track.
 */
#include "app/TrackNumber.h"

#include "app/BoxText.h"
#include "tag/Text.h"

std::uint8_t TrackNumber(const QString& boxText)
{
    return ID3v2::TrackFromText(TagText(boxText));
}
