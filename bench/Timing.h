// Timing a figure against its floor in the same run, and printing both.
#pragma once

#include <functional>
#include <string>

namespace bench {

struct Pair {
    double ours = 0;   // seconds, median over the repetitions
    double floor = 0;  // seconds, median over the repetitions
};

double Seconds(const std::function<void()>& body);

// Runs the two in turn, repetitions times each, so that both see the same
// state of the machine, and gives each one's median time.
Pair TimeAgainstFloor(int repetitions, const std::function<void()>& ours, const std::function<void()>& floor);

// The same, for runs that time themselves, leaving out their own set-up.
Pair TimeAgainstFloor(int repetitions, const std::function<double()>& ours, const std::function<double()>& floor);

// One figure, its floor, their ratio and whether the target is met.
void PrintRatio(const std::string& figure, const std::string& floorName, const Pair& times, double target,
                const std::string& unit = "", double perUnit = 0);

}  // namespace bench
