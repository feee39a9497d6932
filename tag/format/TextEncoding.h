// The encoding in which a frame's text is written: Latin-1 where every
// character fits in it (the bytes that other programs have always read),
// and UTF-16 with a byte-order mark otherwise.
#pragma once

#include "tag/format/TextDecoding.h"

#include <string>
#include <string_view>

namespace ID3v2 {

// The characters of a text are its well-formed UTF-8 sequences, and each
// other byte the Latin-1 character of that byte (so Latin-1 bytes stay
// what they are). The encoding of a text is kLatin1 when none of its
// characters is above U+00FF, kUtf16 otherwise.
Encoding EncodingFor(std::string_view text);

// The text in the encoding (kLatin1 or kUtf16) as a frame holds it. In
// kLatin1 its bytes, with no terminator. In kUtf16 the byte-order mark
// FF FE, the text in UTF-16 little-endian (a surrogate pair above U+FFFF)
// and the terminator 00 00, since some players drop the last character of
// an unterminated UTF-16 text.
std::string EncodeIn(Encoding encoding, std::string_view text);

}  // namespace ID3v2
