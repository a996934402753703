#pragma once

#include <algorithm>
#include <ctime>

namespace orvane::bench {

// CPU time the calling thread has used, in ms: unlike wall-clock gaps, not inflated by other
// processes on a loaded machine.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The system-wide monotonic clock in ns: the same in every process, so a time taken by one
// program can be compared with a time taken by the program it started.
inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The middle value of a run of measurements (the upper one of an even count).
template <typename Values>
double median(Values values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace orvane::bench
