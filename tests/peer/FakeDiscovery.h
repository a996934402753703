#pragma once

#include "core/RunTask.h"
#include "peer/PeerTimer.h"
#include "peer/ServiceDiscovery.h"
#include "support/StartTask.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace orvane::test {

// DNS-SD without a daemon: browses are driven by the test; a service it knows resolves on the
// next turn of the event loop (its host to `addresses`, one after another), one it does not know
// never does.
class FakeDiscovery : public ServiceDiscovery
{
public:
    std::unique_ptr<DiscoveryOperation> browse(const QString&, const QString&) override
    {
        auto op = std::make_unique<DiscoveryOperation>();
        browsers.append(op.get());
        return op;
    }
    std::unique_ptr<DiscoveryOperation> resolve(const ServiceEndpoint& service) override
    {
        auto op = std::make_unique<DiscoveryOperation>();
        ++resolveCount;
        if (const auto found = services.find(service.name); found != services.end()) {
            QTimer::singleShot(0, op.get(),
                               [op = op.get(), answer = found->second] { Q_EMIT op->resolved(answer); });
        }
        return op;
    }
    std::unique_ptr<DiscoveryOperation> queryAddress(const QString&, quint32) override
    {
        auto op = std::make_unique<DiscoveryOperation>();
        QTimer::singleShot(0, op.get(), [op = op.get(), found = addresses] {
            for (const QHostAddress& address : found)
                Q_EMIT op->addressFound(address);
        });
        return op;
    }
    std::unique_ptr<DiscoveryOperation> registerService(const QString& name, const QString& type,
                                                        quint16 port, const TxtRecord& txt) override
    {
        auto op = std::make_unique<DiscoveryOperation>();
        registrations.append({name, type, port, txt, op.get()});
        return op;
    }

    // A registration asked for; `operation` is null once it was withdrawn.
    struct Registration
    {
        QString name;
        QString type;
        quint16 port = 0;
        TxtRecord txt;
        QPointer<DiscoveryOperation> operation;
    };
    QList<Registration> registrations;

    void announce(bool added, const QString& name, quint32 interfaceIndex, bool moreComing)
    {
        Q_EMIT browsers.last()->browsed({added, name, QStringLiteral("_orvane._tcp."),
                                         QStringLiteral("local."), interfaceIndex, moreComing});
    }

    std::map<QString, ResolvedService> services;
    QList<QHostAddress> addresses{QHostAddress(QHostAddress::LocalHost)};
    QList<QPointer<DiscoveryOperation>> browsers;
    int resolveCount = 0;
};

// Time-outs that fire only when the test says so.
class ManualPeerTimer : public PeerTimer
{
public:
    int schedule(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        pending.emplace(next, std::move(callback));
        delays.emplace(next, delay);
        return next++;
    }
    void cancel(int ticket) override
    {
        pending.erase(ticket);
        delays.erase(ticket);
    }
    void fireAll()
    {
        auto due = std::move(pending);
        pending.clear();
        delays.clear();
        for (auto& [ticket, callback] : due)
            callback();
    }
    // Fires the time-outs of this length pending now; how many there were.
    int fire(std::chrono::milliseconds delay)
    {
        std::vector<std::function<void()>> due;
        for (auto at = delays.begin(); at != delays.end();) {
            if (at->second == delay) {
                due.push_back(std::move(pending.at(at->first)));
                pending.erase(at->first);
                at = delays.erase(at);
            } else {
                ++at;
            }
        }
        for (auto& callback : due)
            callback();
        return static_cast<int>(due.size());
    }

    std::map<int, std::function<void()>> pending;
    std::map<int, std::chrono::milliseconds> delays;
    int next = 1;
};

// Runs the task to its end; what it threw, or nothing. A task that ends after the wait gave
// up writes into an outcome it shares with the wait, never into this call's frame.
inline std::exception_ptr failureOf(QCoro::Task<> task)
{
    const TaskOutcome<void> outcome = runTask(std::move(task), std::chrono::seconds(10));
    EXPECT_TRUE(outcome.finished) << "the task never ended";
    return outcome.error;
}

} // namespace orvane::test
