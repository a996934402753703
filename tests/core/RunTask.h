#pragma once

#include "support/Wait.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace orvane::test {

// What a finished coroutine gave: its value, or the exception it threw.
template <typename T>
struct TaskOutcome
{
    bool finished = false;
    // Holds std::monostate for a task without a value.
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr error;

    // The thrown exception as E, or nothing when it threw none or another kind.
    template <typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

    // What the thrown exception says, for a failed assertion's message.
    std::string errorText() const
    {
        if (!error)
            return finished ? "no error" : "not finished";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "an exception of another kind";
        }
    }
};

namespace detail {

template <typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

} // namespace detail

// Runs the event loop until the task has finished (or the time is up) and answers what it gave.
template <typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto settling = detail::settle(std::move(task), outcome);
    waitUntil([&] { return outcome->finished; }, timeout);
    return *outcome;
}

} // namespace orvane::test
