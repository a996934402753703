#pragma once

#include <QCoro/QCoroTask>

#include <exception>

namespace orvane {

// What a service call threw (null when it succeeded). A struct, as a coroutine task cannot
// answer an exception_ptr itself.
struct TaskOutcome
{
    std::exception_ptr failure;
};

// Awaits a service call and keeps what it threw, so a view model can check on itself after
// the await before it reports the failure.
inline QCoro::Task<TaskOutcome> failureOf(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return TaskOutcome{std::current_exception()};
    }
    co_return TaskOutcome{};
}

} // namespace orvane
