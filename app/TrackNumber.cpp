#include "app/TrackNumber.h"

#include "app/BoxText.h"
#include "tag/Text.h"

std::uint8_t TrackNumber(const QString& boxText)
{
    const std::optional<std::int32_t> number = ID3v2::StrToInt32(TagText(boxText));
    if (!number || *number < 1 || *number > 255)
        return 0;
    return static_cast<std::uint8_t>(*number);
}
