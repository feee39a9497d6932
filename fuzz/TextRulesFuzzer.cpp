// Arbitrary bytes as a text: the whole-number conversion, the track and
// genre clean-up and trimming give what the plain reference gives.
#include "Check.h"
#include "Reference.h"

#include "tag/TagReading.h"
#include "tag/format/Text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// A failed conversion prints as "none", which keeps it apart from a converted 0.
std::string Shown(const std::optional<std::int32_t>& value)
{
    return value ? std::to_string(*value) : "none";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Fail;
    using fuzz::Printable;
    // Built with its length, so zero bytes stay in the text: "12", a zero byte and "x" must
    // convert to 12, as the digits end there.
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto number = ID3v2::StrToInt32(text);
    const auto expected = reference::StrToInt32(text);
    // The optionals differ when just one is empty, so a failure against a 0 is caught as well.
    if (number != expected)
        Fail("StrToInt32 follows the conversion rules",
             Printable(text) + " gives " + Shown(number) + ", the rules " + Shown(expected));

    // Compared as a full 32-bit number: "300/400" must give 300, since the limit of 255 is no part
    // of this step.
    const std::int32_t track = ID3v2::ParseTrack(text);
    const std::int32_t expectedTrack = reference::ParseTrack(text);
    if (track != expectedTrack)
        Fail("ParseTrack takes the number before the slash",
             Printable(text) + " gives " + std::to_string(track) + ", the rules " + std::to_string(expectedTrack));

    // The flag decides what bare digits mean: "17" stays "17" with false and becomes "Rock" with
    // true, while "(17)" is a reference in both.
    for (const bool version4 : {false, true}) {
        const std::string genre = ID3v2::ParseGenre(text, version4);
        const std::string expectedGenre = reference::ParseGenre(text, version4);
        if (genre != expectedGenre)
            Fail("ParseGenre turns references into names or drops them",
                 Printable(text) + (version4 ? " (version 4)" : "") + " gives " + Printable(genre) + ", the rules " +
                     Printable(expectedGenre));
    }

    if (ID3v2::Trim(text) != reference::Trim(text))
        Fail("Trim removes bytes 0 to 32 at both ends", Printable(text));
    // Needs its own check because leading bytes must stay: " a " becomes " a" here but "a" in
    // Trim.
    if (ID3v2::TrimRight(text) != reference::TrimRight(text))
        Fail("TrimRight removes bytes 0 to 32 at the end", Printable(text));
    return 0;
}
