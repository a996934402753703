#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Starts a completion-style operation and gives its answer to a coroutine. The coroutine
// resumes on the thread that awaits it (the GUI thread), whatever thread the completion runs
// on. A completion dropped without being called answers nothing rather than hanging.
template <class T>
QFuture<std::optional<T>>
facadeAnswer(const std::function<void(std::function<void(std::optional<T>)>)>& start)
{
    struct Pending
    {
        QPromise<std::optional<T>> promise;
        bool answered = false;

        void answer(std::optional<T> value)
        {
            if (answered)
                return;
            answered = true;
            promise.addResult(std::move(value));
            promise.finish();
        }
        ~Pending() { answer(std::nullopt); }
    };
    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    QFuture<std::optional<T>> future = pending->promise.future();
    start([pending](std::optional<T> value) { pending->answer(std::move(value)); });
    return future;
}

} // namespace orvane
