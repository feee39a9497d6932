// The fixture of every interop test that asks one peer: a peer that is not
// installed, or audio that cannot be made, skips the test under the peer's
// name rather than letting it pass.
#pragma once

#include "SampleAudio.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace interop {

template <typename Peer>
class PeerTest : public testing::TestWithParam<Peer> {
protected:
    void SetUp() override
    {
        const Peer& peer = this->GetParam();
        const std::string missing = peer.missing();
        if (!missing.empty())
            GTEST_SKIP() << "peer " << peer.name << " skipped: " << missing << " is not installed";
        if (!SampleAudio())
            GTEST_SKIP() << "peer " << peer.name << " skipped: lame is not installed, so there is no audio to tag";
    }

    // Real MP3 frames, unlike the support's Audio(), which only stands for audio.
    const std::string& Mp3Audio() const { return *SampleAudio(); }
};

// Test names end in the peer's name.
struct PeerName {
    template <typename Peer>
    std::string operator()(const testing::TestParamInfo<Peer>& info) const
    {
        std::string name;
        for (const char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

}  // namespace interop
