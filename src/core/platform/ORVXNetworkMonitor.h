#pragma once

#include "core/platform/InterfaceCounters.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace orvane {

// Measures the receive and send rates of all non-loopback interfaces once a second while
// started, and announces them as rate texts ("2.9KB/s"). Nothing starts it by itself.
class ORVXNetworkMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString receivedNetworkSpeed READ receivedNetworkSpeed NOTIFY receivedNetworkSpeedChanged)
    Q_PROPERTY(QString sendNetworkSpeed READ sendNetworkSpeed NOTIFY sendNetworkSpeedChanged)

public:
    // Posted with the object {"received": rate text} and {"send": rate text}.
    inline static const QString receivedSpeedNotification =
        QStringLiteral("kNetworkReceivedSpeedNotification");
    inline static const QString sendSpeedNotification = QStringLiteral("kNetworkSendSpeedNotification");

    using CounterReader = std::function<std::optional<QList<InterfaceCounters>>()>;

    // An empty reader reads /proc/net/dev.
    explicit ORVXNetworkMonitor(CounterReader reader = {}, QObject* parent = nullptr);

    // Made on first use, which must be on the GUI thread; lives as long as the application.
    static ORVXNetworkMonitor& sharedInstance();

    // Starting again restarts the one timer, and the next sample only records the counters,
    // so a rate is never taken over the time the meter was stopped.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return timer_.isActive(); }
    const QTimer& timer() const { return timer_; }

    void netSpeedNotification();
    // One sample; meant to run once a second, so each difference is a rate per second.
    void checkNetworkflow();

    static QString bytesToAvaiUnit(quint64 count);

    QString receivedNetworkSpeed() const { return receivedNetworkSpeed_; }
    QString sendNetworkSpeed() const { return sendNetworkSpeed_; }

Q_SIGNALS:
    void receivedNetworkSpeedChanged();
    void sendNetworkSpeedChanged();

private:
    struct Totals
    {
        quint64 received = 0;
        quint64 sent = 0;
    };

    CounterReader reader_;
    QTimer timer_;
    // The previous sample's counters per interface; empty until the first sample.
    std::optional<QHash<QString, Totals>> previous_;
    QString receivedNetworkSpeed_;
    QString sendNetworkSpeed_;
};

} // namespace orvane
