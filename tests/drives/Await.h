#pragma once

#include "core/RunTask.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <chrono>

namespace orvane::test {

// Runs a task to its end on the event loop and answers its result (a failed test and a
// default value when it does not end in time). A task that ends after the wait gave up
// writes into a result it shares with the wait, never into this call's frame.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    TaskOutcome<T> outcome = runTask(std::move(task), timeout);
    EXPECT_TRUE(outcome.finished) << "the task never ended";
    EXPECT_FALSE(outcome.error) << outcome.errorText();
    return outcome.value ? std::move(*outcome.value) : T{};
}

} // namespace orvane::test
