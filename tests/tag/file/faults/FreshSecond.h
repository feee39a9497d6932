// For the tests on file systems of whole-second times: a run of well under
// a second that starts with a fresh second leaves such times as they were.
#pragma once

#include <time.h>

#include <chrono>
#include <thread>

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

}  // namespace faults
