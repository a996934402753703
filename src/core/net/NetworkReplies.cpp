#include "core/net/NetworkReplies.h"

#include "core/net/CancellationError.h"
#include "core/net/ReplyGuard.h"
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

QCoro::Task<void> finishedGuarded(QNetworkReply* reply, const ReplyGuard& guard, std::stop_token stop)
{
    // The stop may come from another thread: the abort is queued to the reply's thread and
    // dropped when the reply is already gone.
    {
        std::stop_callback abortOnStop(stop, [reply] {
            QMetaObject::invokeMethod(
                reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        });
        co_await finished(reply);
    }

    if (stop.stop_requested())
        throw CancellationError();
    if (guard.verdict() == ReplyGuard::Verdict::tooLarge)
        throw URLError(URLError::Code::dataLengthExceedsMaximum);
    // Qt ends a transfer that stalls past its transfer time-out by cancelling it; the only
    // other cancellations are ours.
    if (guard.verdict() == ReplyGuard::Verdict::tooSlow ||
        reply->error() == QNetworkReply::OperationCanceledError)
        throw URLError(URLError::Code::timedOut);
}

QCoro::Task<void> continueFromEventLoop()
{
    co_await ResumeFromEventLoop{};
}

} // namespace orvane::net
