/*
 * Synthesises a tone as raw samples, has lame encode it in a temporary folder, and keeps the MP3
 * bytes in memory. Raw samples carry no header, so the options given to lame must agree with the
 * constants and the byte order used here.
 */
#include "SampleAudio.h"

#include "Programs.h"

#include "TagFixtures.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace interop {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kSeconds = 3;

// Mono 16-bit little-endian samples of a 440 Hz tone.
std::string TonePcm()
{
    std::string pcm;
    for (int i = 0; i < kSampleRate * kSeconds; ++i) {
        const double phase = 2 * std::numbers::pi * 440.0 * i / kSampleRate;
        // The peak of 8000 lies well within 16 bits, so the rounded value fits the cast.
        const auto sample = static_cast<std::int16_t>(std::lround(8000 * std::sin(phase)));
        // Unsigned, so that negative samples split cleanly: -2 becomes 0xFFFE, stored as FE FF.
        const auto bits = static_cast<std::uint16_t>(sample);
        pcm += static_cast<char>(bits & 0xFF);
        pcm += static_cast<char>(bits >> 8);
    }
    return pcm;
}

std::optional<std::string> Encode()
{
    fixtures::TempFolder folder;
    const std::string pcm = folder.Path("tone.pcm");
    const std::string mp3 = folder.Path("tone.mp3");
    fixtures::WriteFile(pcm, TonePcm());
    // lame adds no tag unless asked to; its Info frame is part of the audio.
    const auto run = Run({"lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed",
                          "--little-endian", "-m", "m", "-b", "64", pcm, mp3});
    if (run.exitCode != 0)
        return std::nullopt;
    return fixtures::ReadFile(mp3);
}

}  // namespace

const std::optional<std::string>& SampleAudio()
{
    // A failure is kept too: lame is not tried again.
    static const std::optional<std::string> audio = FindProgram("lame") ? Encode() : std::nullopt;
    return audio;
}

}  // namespace interop
