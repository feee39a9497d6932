// Unsynchronisation: writers put a zero byte behind every FF that could be
// taken for the start of an MPEG frame sync; readers take it out again.
#pragma once

#include <string>
#include <string_view>

namespace ID3v2 {

// The rule itself, one byte at a time, for bytes that come in pieces: a
// zero byte right behind an FF was put there by the writer and goes.
class Resynchroniser {
public:
    bool Keeps(char byte)
    {
        const bool inserted = afterFF_ && byte == '\0';
        afterFF_ = !inserted && byte == '\xFF';
        return !inserted;
    }

private:
    bool afterFF_ = false;
};

// The bytes with each FF 00 turned back into FF.
std::string Resynchronise(std::string_view bytes);

// The same where the bytes lie: taking bytes out never needs more room, so
// a large frame is not held twice.
void ResynchroniseInPlace(std::string& bytes);

}  // namespace ID3v2
