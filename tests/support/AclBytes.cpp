/*
 * Packs the version and then eight bytes per entry, so two entries make 4 + 2 * 8 = 20 bytes.
 */
#include "AclBytes.h"

#include <cstdint>

namespace fixtures {

std::string Acl(std::initializer_list<AclEntry> entries)
{
    const auto little = [](std::uint32_t value, int bytes) {
        std::string out;
        // Lowest byte first: 0x20 in two bytes is 20 00.
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::string acl = little(2, 4);
    for (const AclEntry& e : entries)
        acl += little(e.tag, 2) + little(static_cast<std::uint32_t>(e.permissions), 2) + little(e.id, 4);
    return acl;
}

}  // namespace fixtures
