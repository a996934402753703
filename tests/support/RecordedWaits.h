#pragma once

#include "core/net/NetworkUtility.h"

#include <chrono>
#include <vector>

namespace orvane::test {

// Records the waits a download makes between its attempts instead of spending them.
struct RecordedWaits
{
    std::vector<std::chrono::milliseconds> waits;

    NetworkUtility::FetchOptions options()
    {
        NetworkUtility::FetchOptions options;
        options.sleep = [this](std::chrono::milliseconds delay, std::stop_token) -> QCoro::Task<void> {
            waits.push_back(delay);
            co_return;
        };
        return options;
    }
};

} // namespace orvane::test
