/*
 * Pings the peer at a fixed interval and reports whether it still answers. A failed ping is
 * repeated after a pause until the failures exceed the retry limit; then a timeout is signalled
 * and the timer stops. Starting and stopping both change the run number, by which a heartbeat
 * resuming from a wait knows it is outdated.
 */
#include "peer/KeepAliveManager.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"

#include <QCoro/QCoroTimer>

namespace orvane {

namespace {

const QString heartbeatFunction = QStringLiteral("sendKeepAlive()");

QCoro::Task<void> sleepOnEventLoop(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
}

} // namespace

KeepAliveManager::KeepAliveManager(std::shared_ptr<PeerLink> link, Options options, Sleeper sleeper)
    : link_(std::move(link))
    , options_(options)
    , sleeper_(sleeper ? std::move(sleeper) : Sleeper(&sleepOnEventLoop))
{
    timer_.setInterval(options_.interval);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { sendKeepAlive(run_); });
}

KeepAliveManager::~KeepAliveManager()
{
    stopKeepAlive();
}

void KeepAliveManager::startKeepAlive()
{
    // Ends any earlier run first, so a restart begins with no failures counted.
    stopKeepAlive();
    ORV_LOG(QStringLiteral("startKeepAlive()"),
            QStringLiteral("💓 启动保活机制，间隔: %1秒")
                .arg(std::chrono::duration<double>(options_.interval).count(), 0, 'f', 1));
    timer_.start();
    // The first heartbeat goes out at once rather than one interval later.
    sendKeepAlive(run_);
}

void KeepAliveManager::stopKeepAlive()
{
    timer_.stop();
    retryCount_ = 0;
    // Heartbeats still under way belong to the run that ends here.
    ++run_;
    ORV_LOG(QStringLiteral("stopKeepAlive()"), QStringLiteral("💔 停止保活机制"));
}

QCoro::Task<void> KeepAliveManager::sendKeepAlive(quint64 run)
{
    const auto self = LateOutcome<KeepAliveManager>::drop(this);
    // Holds the link for the whole ping, even if the manager is destroyed meanwhile.
    const std::shared_ptr<PeerLink> link = link_;
    // Carries the exception out of the handler, where co_await is not allowed.
    std::exception_ptr failure;
    try {
        co_await link->ping();
    } catch (...) {
        failure = std::current_exception();
    }
    // The manager may be gone after a wait, so self is tested before the member run_ is read.
    if (!self || run != run_)
        co_return;
    if (!failure) {
        retryCount_ = 0;
        Q_EMIT connectionStateChanged(KeepAliveState::alive);
        ORV_LOG(heartbeatFunction, QStringLiteral("💓 保活消息发送成功"));
        co_return;
    }
    ORV_LOG(heartbeatFunction,
            QStringLiteral("⚠️ 保活消息发送失败: ") + describeFailure(failure));
    ++retryCount_;
    // With a limit of 3, failures one to three are retried and the fourth times out.
    if (retryCount_ > maxRetries) {
        ORV_LOG(heartbeatFunction, QStringLiteral("❌ 保活超时，连接可能已断开"));
        Q_EMIT connectionStateChanged(KeepAliveState::timeout);
        // A receiver may have restarted the keep-alive already; that run stays.
        if (self && run == run_)
            stopKeepAlive();
        co_return;
    }
    ORV_LOG(heartbeatFunction, QStringLiteral("🔄 保活重试 %1/%2").arg(retryCount_).arg(maxRetries));
    // The timer keeps running during this pause, so its heartbeats share the same failure count.
    co_await sleeper_(options_.retryDelay);
    if (!self || run != run_)
        co_return;
    co_await sendKeepAlive(run);
}

} // namespace orvane
