#pragma once

#include "peer/PeerLink.h"
#include "peer/PeerRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

struct KeepAliveOptions
{
    std::chrono::milliseconds interval{std::chrono::seconds(30)};
    std::chrono::milliseconds retryDelay{std::chrono::seconds(1)};
};

// Watches the connection to the connected peer: "PING" at once and then every interval; a
// failed send is retried once after the retry delay, and a second failure in a row reports
// `timeout` and stops. Replies are never read. GUI thread only.
class KeepAliveManager : public QObject
{
    Q_OBJECT

public:
    using Options = KeepAliveOptions;
    // Waits the given time; tests answer at once or when they choose.
    using Sleeper = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    explicit KeepAliveManager(std::shared_ptr<PeerLink> link, Options options = {}, Sleeper sleeper = {});
    ~KeepAliveManager() override;

    bool isRunning() const { return timer_.isActive(); }

    // Starts or restarts: always stops first, then one heartbeat at once.
    void startKeepAlive();
    void stopKeepAlive();

    static constexpr int maxRetries = 1;

Q_SIGNALS:
    void connectionStateChanged(orvane::KeepAliveState state);

private:
    // `run` is the start that launched it: a heartbeat that outlives its run says nothing.
    QCoro::Task<void> sendKeepAlive(quint64 run);

    std::shared_ptr<PeerLink> link_;
    Options options_;
    Sleeper sleeper_;
    QTimer timer_;
    int retryCount_ = 0;
    quint64 run_ = 0;
};

} // namespace orvane
