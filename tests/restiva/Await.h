#pragma once

#include "support/Wait.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace orvane::test {

namespace await_detail {

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

} // namespace await_detail

// Runs the event loop until the task finishes and yields its result or rethrows its
// failure. (QCoro::waitFor never returns when the task throws.)
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    await_detail::settle(std::move(task), result, error, done);
    if (!waitUntil([&] { return done; }, timeout))
        throw std::runtime_error("the call did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace orvane::test
