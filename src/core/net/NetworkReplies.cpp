#include "core/net/NetworkReplies.h"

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

QCoro::Task<void> continueFromEventLoop()
{
    co_await ResumeFromEventLoop{};
}

} // namespace orvane::net
