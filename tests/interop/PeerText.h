// Turning what a peer prints back into the Latin-1 bytes of a tag's text, so
// that bytes 0xA0 to 0xFF compare exactly with what was written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace interop {

// Each character of a UTF-8 text as the one Latin-1 byte it stands for. A
// character above U+00FF, or a broken sequence, cannot come from a Latin-1
// text: it is kept as a visible "\u{...}" or "\x.." so that the comparison
// fails and shows it.
std::string Utf8ToLatin1(std::string_view utf8);

// Each Latin-1 byte as its character in UTF-8: how a text is handed to a
// peer on its command line.
std::string Latin1ToUtf8(std::string_view latin1);

// The bytes spelled by a string of hexadecimal digit pairs, as the python
// helpers print them; a stray digit shows as "?".
std::string FromHex(std::string_view hex);

// The text split at every separator; empty pieces are kept.
std::vector<std::string> Split(std::string_view text, char separator);

// The text without a trailing " (N)", N a genre number.
std::string WithoutGenreNumber(const std::string& text);

}  // namespace interop
