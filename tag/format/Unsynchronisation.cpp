/*
 * Inserted zero bytes are dropped by moving the kept bytes forward within one buffer.
 */
#include "tag/format/Unsynchronisation.h"

namespace ID3v2 {

std::string Resynchronise(std::string_view bytes)
{
    std::string out(bytes);
    ResynchroniseInPlace(out);
    return out;
}

void ResynchroniseInPlace(std::string& bytes)
{
    Resynchroniser rule;
    std::size_t kept = 0;
    // kept never passes the byte being read, so no unread byte is overwritten.
    for (const char c : bytes)
        if (rule.Keeps(c))
            bytes[kept++] = c;
    bytes.resize(kept);
}

}  // namespace ID3v2
