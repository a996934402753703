#include "support/TestTimeLimit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvane::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kOption = "--orvane-time-limit=";

std::chrono::seconds limit{0};
Clock::time_point started = Clock::now();

// What a test needs after a failed wait: the message, its own report and its tear-down (an
// app and a server ended) on a machine that may be busy.
std::chrono::milliseconds margin()
{
    return std::max<std::chrono::milliseconds>(std::chrono::seconds(15), limit / 10);
}

} // namespace

void takeTestTimeLimit(int& argc, char** argv)
{
    const size_t length = std::strlen(kOption);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, length) == 0) {
            const long seconds = std::strtol(argv[i] + length, nullptr, 10);
            if (seconds > 0)
                limit = std::chrono::seconds(seconds);
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
}

void markTestStart()
{
    started = Clock::now();
}

std::chrono::milliseconds timeLeftForWaits()
{
    if (limit.count() <= 0)
        return std::chrono::milliseconds::max();
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    return std::max(std::chrono::milliseconds(0), limit - margin() - used);
}

} // namespace orvane::test
