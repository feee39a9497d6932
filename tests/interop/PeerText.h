// Small text helpers for what the peers print and are given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace interop {

// The text with each pair of surrogates that is encoded as two three-byte
// sequences (as exiftool prints a character above U+FFFF of a UTF-16 text)
// turned into the one four-byte sequence of its character; every other
// byte stays.
std::string JoinSurrogatePairs(std::string_view text);

// Each Latin-1 byte as its character in UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

// The bytes spelled by a string of hexadecimal digit pairs, as the python
// helpers print them; a stray digit shows as "?".
std::string FromHex(std::string_view hex);

// The text split at every separator; empty pieces are kept.
std::vector<std::string> Split(std::string_view text, char separator);

// The text without a trailing " (N)", N a genre number.
std::string WithoutGenreNumber(const std::string& text);

}  // namespace interop
