// A few seconds of real MP3 audio, encoded by lame when the tests run, with
// no tag of any kind.
#pragma once

#include <optional>
#include <string>

namespace interop {

// The MP3 bytes of three seconds of a tone, made once per test program;
// none when lame is missing or fails.
const std::optional<std::string>& SampleAudio();

}  // namespace interop
