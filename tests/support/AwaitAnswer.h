#pragma once

#include "model/IApiCompat.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::test {

// Starts a facade call and waits for its answer, which arrives on the facade's own thread;
// nothing when it answered nothing or not in time (a failure then too).
template <typename T>
std::optional<T> awaitAnswer(const std::function<void(IApiCompat::Completion<T>)>& start,
                             std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    struct State
    {
        std::mutex mutex;
        bool done = false;
        std::optional<T> value;
    };
    auto state = std::make_shared<State>();
    start([state](std::optional<T> value) {
        std::lock_guard lock(state->mutex);
        state->value = std::move(value);
        state->done = true;
    });
    EXPECT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(state->mutex);
            return state->done;
        },
        timeout));
    std::lock_guard lock(state->mutex);
    return state->value;
}

} // namespace orvane::test
