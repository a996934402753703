/*
 * Stretches test time limits by the largest of 1, the load per core and the scale asked for in the
 * environment, so a limit is never shortened. Sources that cannot be read count as 0 and drop out
 * of that maximum.
 */
#include "support/LoadScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <unistd.h>

namespace orvane::test {

namespace {

double loadPerCore()
{
    double load = 0;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? load / double(cores) : 0;
}

double requestedScale()
{
    const char* value = std::getenv("ORVANE_TEST_TIME_SCALE");
    if (!value)
        return 0;
    char* end = nullptr;
    const double scale = std::strtod(value, &end);
    // Text without a leading number, infinities and NaN are ignored.
    return end != value && std::isfinite(scale) ? scale : 0;
}

} // namespace

double loadScale()
{
    return std::max({1.0, loadPerCore(), requestedScale()});
}

std::chrono::milliseconds scaled(std::chrono::milliseconds limit)
{
    // Zero and negative limits pass unchanged.
    if (limit.count() <= 0)
        return limit;
    const double stretched = std::ceil(double(limit.count()) * loadScale());
    // The full maximum would round up as a double and overflow when converted back; half of it
    // fits.
    constexpr double most = double(std::numeric_limits<std::chrono::milliseconds::rep>::max() / 2);
    return std::chrono::milliseconds(std::chrono::milliseconds::rep(std::min(stretched, most)));
}

int scaledMs(int milliseconds)
{
    if (milliseconds <= 0)
        return milliseconds;
    const auto stretched = scaled(std::chrono::milliseconds(milliseconds)).count();
    return int(std::min<std::chrono::milliseconds::rep>(stretched, std::numeric_limits<int>::max()));
}

} // namespace orvane::test
