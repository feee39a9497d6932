// For the tests on file systems of whole-second times: a run of well under
// a second that starts with a fresh second leaves such times as they were.
// On a busy machine a run can take longer than that, and then it shows
// nothing beyond what the times show: such a case is tried again.
#pragma once

#include <time.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace faults {

inline void WaitForAFreshSecond()
{
    using namespace std::chrono_literals;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long start = now.tv_sec;
    while (now.tv_sec == start) {
        std::this_thread::sleep_for(1ms);
        ::clock_gettime(CLOCK_REALTIME, &now);
    }
    // The kernel stamps files from a clock that moves once a tick, behind.
    std::this_thread::sleep_for(20ms);
}

// The cases of one test that each need the file's times to hold while they
// run. A case runs again while its times moved, up to kTries runs; one whose
// times never held is named as not tried. The test fails when none of its
// cases was tried, since it then showed nothing.
class SecondBoundCases {
public:
    static constexpr int kTries = 20;

    SecondBoundCases() = default;
    SecondBoundCases(const SecondBoundCases&) = delete;
    SecondBoundCases& operator=(const SecondBoundCases&) = delete;
    ~SecondBoundCases()
    {
        for (const std::string& name : notTried_)
            std::printf("not tried: %s: the file's times moved in each of %d runs\n", name.c_str(), kTries);
        if (tried_ == 0 && !notTried_.empty())
            ADD_FAILURE() << "no case was tried: the file's times moved in every run of every case";
    }

    // Runs the case, given the run's number from 0, which says whether the
    // times held, until they did; a run that failed a check is not repeated.
    template <typename Run>
    void Try(const std::string& name, Run run)
    {
        const bool failingBefore = ::testing::Test::HasFailure();
        for (int i = 0; i < kTries; ++i) {
            if (run(i)) {
                ++tried_;
                if (i > 0)
                    std::printf("%s: tried in run %d, the file's times having moved before\n", name.c_str(), i + 1);
                return;
            }
            if (!failingBefore && ::testing::Test::HasFailure())
                return;
        }
        notTried_.push_back(name);
    }

private:
    int tried_ = 0;
    std::vector<std::string> notTried_;
};

}  // namespace faults
