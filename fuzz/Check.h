// A broken promise stops the fuzzer: the message says which, and libFuzzer
// keeps the input that broke it.
#pragma once

#include <string>

namespace fuzz {

// Stops the fuzzer: the promise is broken, detail shows how.
[[noreturn]] void Fail(const char* promise, const std::string& detail);

inline void Check(bool kept, const char* promise)
{
    if (!kept)
        Fail(promise, {});
}

// The bytes of a text, escaped, for a message.
std::string Printable(const std::string& text);

}  // namespace fuzz
