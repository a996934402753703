#pragma once

#include "support/Wait.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace orvane::test {

// Starts a task without waiting; the flag turns true when it has finished.
inline std::shared_ptr<bool> start(QCoro::Task<> task)
{
    auto finished = std::make_shared<bool>(false);
    [](QCoro::Task<> running, std::shared_ptr<bool> done) -> QCoro::Task<> {
        co_await std::move(running);
        *done = true;
    }(std::move(task), finished);
    return finished;
}

// Runs the task to its end, spinning the event loop; false if it never ends.
inline bool finish(QCoro::Task<> task)
{
    const std::shared_ptr<bool> finished = start(std::move(task));
    return waitUntil([&] { return *finished; });
}

} // namespace orvane::test
