/*
 * Undoes unsynchronisation in one pass, with a fresh Resynchroniser that sees every byte in order.
 */
#include "tag/format/Unsynchronisation.h"

namespace ID3v2 {

std::string Resynchronise(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    Resynchroniser rule;
    for (const char c : bytes)
        if (rule.Keeps(c))
            out += c;
    return out;
}

}  // namespace ID3v2
