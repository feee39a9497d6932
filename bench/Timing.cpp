/*
 * Times two bodies of work in alternation, reduces each to a median and prints them with their
 * ratio and a verdict. The form for plain bodies wraps each in Seconds and passes it to the form
 * for bodies that give their own time.
 */
#include "Timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

// Sorts its own copy. An even count takes the mean of the middle two: 1, 2, 4, 10 gives 3. There
// must be at least one value, so repetitions must be 1 or more.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Duration(double seconds)
{
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

}  // namespace

double Seconds(const std::function<void()>& body)
{
    // The steady clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Pair TimeAgainstFloor(int repetitions, const std::function<double()>& ours, const std::function<double()>& floor)
{
    std::vector<double> oursTimes, floorTimes;
    for (int i = 0; i < repetitions; ++i) {
        floorTimes.push_back(floor());
        oursTimes.push_back(ours());
    }
    return {Median(oursTimes), Median(floorTimes)};
}

Pair TimeAgainstFloor(int repetitions, const std::function<void()>& ours, const std::function<void()>& floor)
{
    // The std::function<double()> type is spelled out to choose the other overload: a bare lambda
    // that returns double also converts to std::function<void()>, and the call would be ambiguous.
    return TimeAgainstFloor(
        repetitions, std::function<double()>([&] { return Seconds(ours); }),
        std::function<double()>([&] { return Seconds(floor); }));
}

void PrintRatio(const std::string& figure, const std::string& floorName, const Pair& times, double target,
                const std::string& unit, double perUnit)
{
    const double ratio = times.ours / times.floor;
    // Without perUnit the column stays blank. With it, 0.5 s over 20000 files reads "25.00 us a
    // file".
    const auto each = [&](double seconds) {
        return perUnit > 0 ? Duration(seconds / perUnit) + " a " + unit : std::string();
    };
    std::printf("  %-10s %12s  %-16s\n", figure.c_str(), Duration(times.ours).c_str(), each(times.ours).c_str());
    std::printf("  %-10s %12s  %-16s  %s\n", "floor", Duration(times.floor).c_str(), each(times.floor).c_str(),
                floorName.c_str());
    std::printf("  %-10s %11.2fx  target <= %.2fx: %s\n", "ratio", ratio, target, ratio <= target ? "met" : "MISSED");
}

}  // namespace bench
