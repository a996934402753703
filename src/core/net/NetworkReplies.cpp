#include "core/net/NetworkReplies.h"

#include "core/net/CancellationError.h"
#include "core/net/URLError.h"

#include <QCoro/QCoroNetworkReply>
#include <QTimer>

#include <coroutine>

namespace orvane::net {

namespace {

struct ResumeFromEventLoop
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        QTimer::singleShot(0, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> finished(QNetworkReply* reply)
{
    co_await reply;
    co_await ResumeFromEventLoop{};
}

QCoro::Task<void> finishedWithin(QNetworkReply* reply, std::chrono::milliseconds limit, std::stop_token stop)
{
    bool abandoned = false;
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, reply, [&abandoned, reply] {
        abandoned = true;
        reply->abort();
    });
    overall.start(limit);
    // The stop may come from another thread: the abort is queued to the reply's thread and
    // dropped when the reply is already gone.
    std::stop_callback abortOnStop(stop, [reply] {
        QMetaObject::invokeMethod(
            reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
    });

    co_await finished(reply);
    overall.stop();

    if (stop.stop_requested())
        throw CancellationError();
    // Qt ends a transfer that stalls past its transfer time-out by cancelling it; the only
    // other cancellations are ours.
    if (abandoned || reply->error() == QNetworkReply::OperationCanceledError)
        throw URLError(URLError::Code::timedOut);
}

QCoro::Task<void> continueFromEventLoop()
{
    co_await ResumeFromEventLoop{};
}

} // namespace orvane::net
