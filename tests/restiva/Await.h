#pragma once

#include "core/RunTask.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace orvane::test {

// Runs the event loop until the task finishes and yields its result or rethrows its
// failure. (QCoro::waitFor never returns when the task throws.) A task that finishes after
// the wait gave up writes into an outcome it shares with the wait, never into this call's
// frame.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    TaskOutcome<T> outcome = runTask(std::move(task), timeout);
    if (!outcome.finished)
        throw std::runtime_error("the call did not finish in time");
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

} // namespace orvane::test
