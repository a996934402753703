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

// The middle value of a run of measurements (the upper one of an even count).
template <typename Values>
double median(Values values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace orvane::bench
