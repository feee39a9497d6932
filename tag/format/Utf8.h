// UTF-8 as Unicode defines it: no overlong forms, no encoded surrogates,
// nothing above U+10FFFF. Texts inside the program are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ID3v2 {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What starts at bytes[at] (at < bytes.size()): a well-formed sequence and
// its character, or the maximal part of an ill-formed one (at least one
// byte), the bytes that one U+FFFD stands for in Unicode's recommended
// practice (as Python's "replace" counts them).
struct Utf8Unit {
    bool wellFormed;
    char32_t character;  // for a well-formed unit
    std::size_t length;
};
Utf8Unit NextUtf8(std::string_view bytes, std::size_t at);

// Appends the character (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace ID3v2
