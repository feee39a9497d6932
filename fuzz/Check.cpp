/*
 * Reports a broken promise on standard error and aborts, and turns raw bytes into quoted ASCII for
 * such messages.
 */
#include "Check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fail(const char* promise, const std::string& detail)
{
    std::fprintf(stderr, "broken: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

std::string Printable(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quote and backslash are escaped too, so the quoted text stays unambiguous.
        if (byte >= 32 && byte < 127 && c != '"' && c != '\\') {
            out += c;
        } else {
            // Four characters and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

}  // namespace fuzz
