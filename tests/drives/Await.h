#pragma once

#include "support/StartTask.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane::test {

// Runs a task to its end on the event loop and answers its result (a failed test and a
// default value when it never ends).
template <typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> result;
    const bool ended = finish([](QCoro::Task<T> running, std::optional<T>* out) -> QCoro::Task<> {
        out->emplace(co_await std::move(running));
    }(std::move(task), &result));
    EXPECT_TRUE(ended) << "the task never ended";
    return result ? std::move(*result) : T{};
}

} // namespace orvane::test
