/*
 * Builds and recognises temporary names from the same constants, so changing one leaves files
 * already named the old way unrecognised.
 */
#include "tag/file/TemporaryName.h"

#include <cstdint>
#include <random>

namespace ID3v2 {

namespace {

constexpr char kPrefix[] = ".lumbrel-";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kDigits = 16;
constexpr char kHex[] = "0123456789abcdef";

}  // namespace

std::string FreshTemporaryName()
{
    std::random_device random;
    std::string name = kPrefix;
    // Four draws give four digits each, lowest bits first: 0x1234ABCD adds "dcba".
    for (std::size_t i = 0; i < kDigits / 4; ++i) {
        std::uint32_t bits = random();
        for (int j = 0; j < 4; ++j, bits >>= 4)
            name += kHex[bits & 0xF];
    }
    return name + kSuffix;
}

bool IsTemporaryName(const std::string& name)
{
    const std::string prefix = kPrefix;
    const std::string suffix = kSuffix;
    // The length, 9 + 16 + 4 = 29, is tested first, so the later slices stay in range.
    if (name.size() != prefix.size() + kDigits + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), kDigits);
    return digits.find_first_not_of(kHex) == std::string::npos;
}

}  // namespace ID3v2
