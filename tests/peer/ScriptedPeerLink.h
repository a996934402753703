#pragma once

#include "peer/KeepAliveManager.h"
#include "peer/PeerLink.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QStringList>

#include <deque>
#include <memory>

namespace orvane::test {

// Lets the callers that a signal resumed run on: coroutines waiting on a signal go on from
// the event loop.
inline void letRun()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

// A peer client the test drives: connects wait until the test settles them (a newer connect
// or a disconnect cancels the one under way, as the real client does); pings answer from a
// script, then as `reachable` says. Every call is written down.
class ScriptedPeerLink : public PeerLink
{
    Q_OBJECT

public:
    void startBrowsing() override { calls << QStringLiteral("startBrowsing"); }
    void stopBrowsing() override { calls << QStringLiteral("stopBrowsing"); }

    QCoro::Task<void> connect(ServiceEndpoint, QString serviceName) override
    {
        calls << QStringLiteral("connect ") + serviceName;
        cancelPending();
        auto attempt = std::make_shared<Attempt>();
        attempts.push_back(attempt);
        while (!attempt->settled)
            co_await qCoro(this, &ScriptedPeerLink::attemptSettled);
        if (attempt->failure)
            std::rethrow_exception(attempt->failure);
    }

    void disconnect() override
    {
        calls << QStringLiteral("disconnect");
        cancelPending();
    }

    QCoro::Task<void> ping() override
    {
        calls << QStringLiteral("ping");
        bool answers = reachable;
        if (!pingScript.empty()) {
            answers = pingScript.front();
            pingScript.pop_front();
        }
        if (!answers)
            throw NetworkError(NetworkError::notConnected);
        co_return;
    }

    // Ends the oldest connect still waiting.
    void settle(std::exception_ptr failure = nullptr)
    {
        for (const auto& attempt : attempts) {
            if (!attempt->settled) {
                attempt->settled = true;
                attempt->failure = failure;
                break;
            }
        }
        Q_EMIT attemptSettled();
        letRun();
    }

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    QStringList calls;
    std::deque<bool> pingScript;
    bool reachable = true;

Q_SIGNALS:
    void attemptSettled();

private:
    struct Attempt
    {
        bool settled = false;
        std::exception_ptr failure;
    };

    void cancelPending()
    {
        for (const auto& attempt : attempts) {
            if (!attempt->settled) {
                attempt->settled = true;
                attempt->failure = std::make_exception_ptr(NetworkError(NetworkError::cancelled));
            }
        }
        Q_EMIT attemptSettled();
    }

    std::vector<std::shared_ptr<Attempt>> attempts;
};

// The keep-alive's retry wait, ended when the test says so.
class ManualSleeper : public QObject
{
    Q_OBJECT

public:
    KeepAliveManager::Sleeper sleeper()
    {
        return [this](std::chrono::milliseconds delay) -> QCoro::Task<void> {
            waits.append(delay);
            ++waiting;
            co_await qCoro(this, &ManualSleeper::woke);
        };
    }
    void wake()
    {
        waiting = 0;
        Q_EMIT woke();
        letRun();
    }

    QList<std::chrono::milliseconds> waits;
    int waiting = 0;

Q_SIGNALS:
    void woke();
};

} // namespace orvane::test
