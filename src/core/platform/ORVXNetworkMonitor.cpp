/*
 * Turns interface byte counters into receive and send rate texts. Each timer tick takes one
 * sample, compares it per interface with the previous one, adds up the differences and publishes
 * both sums through a Qt signal and the notification center. The previous sample is the state that
 * links the ticks, so the first sample after a start publishes nothing.
 */
#include "core/platform/ORVXNetworkMonitor.h"

#include "core/platform/NotificationCenter.h"

#include <QCoreApplication>

#include <limits>

namespace orvane {

namespace {

bool isLoopback(const QString& name)
{
    return name.startsWith(QLatin1String("lo"));
}

// Bytes counted between two readings of one counter. A counter that went down either
// wrapped (a 32-bit counter near its top) or restarted from zero with the interface.
quint64 countedSince(quint64 previous, quint64 current)
{
    if (current >= previous)
        return current - previous;
    constexpr quint64 wrap32 = quint64(std::numeric_limits<quint32>::max()) + 1;
    // Only a previous value in the upper half of the 32-bit range is taken as a wrap: from
    // 4294967000 to 500 gives 296 + 500 = 796 bytes. A fall from 1000 to 200 is a restart and
    // counts 200.
    if (previous >= wrap32 / 2 && previous < wrap32 && current < wrap32)
        return wrap32 - previous + current;
    return current;
}

} // namespace

ORVXNetworkMonitor::ORVXNetworkMonitor(CounterReader reader, QObject* parent)
    : QObject(parent)
    , reader_(reader ? std::move(reader) : CounterReader([] { return readInterfaceCounters(); }))
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &ORVXNetworkMonitor::netSpeedNotification);
}

ORVXNetworkMonitor& ORVXNetworkMonitor::sharedInstance()
{
    // Owned by the application, so that its timers end while there is still an event loop.
    static ORVXNetworkMonitor* const instance = new ORVXNetworkMonitor({}, QCoreApplication::instance());
    return *instance;
}

void ORVXNetworkMonitor::startMonitoring()
{
    stopMonitoring();
    previous_.reset();
    timer_.start();
}

void ORVXNetworkMonitor::stopMonitoring()
{
    timer_.stop();
}

void ORVXNetworkMonitor::netSpeedNotification()
{
    checkNetworkflow();
}

void ORVXNetworkMonitor::checkNetworkflow()
{
    const std::optional<QList<InterfaceCounters>> interfaces = reader_();
    // A failed reading keeps the old baseline and the last texts, and announces nothing.
    if (!interfaces)
        return;

    QHash<QString, Totals> current;
    Totals delta;
    for (const InterfaceCounters& counters : *interfaces) {
        if (isLoopback(counters.name))
            continue;
        current.insert(counters.name, {counters.receivedBytes, counters.sentBytes});
        // An interface that just appeared has nothing to compare with yet.
        if (!previous_ || !previous_->contains(counters.name))
            continue;
        const Totals& before = previous_->value(counters.name);
        delta.received += countedSince(before.received, counters.receivedBytes);
        delta.sent += countedSince(before.sent, counters.sentBytes);
    }

    const bool hadBaseline = previous_.has_value();
    // Replaces the whole map, so an interface missing from this sample is forgotten and starts
    // with a new baseline if it returns.
    previous_ = std::move(current);
    if (!hadBaseline)
        return;

    // The text is stored before the signal goes out, so a slot that reads the property sees the
    // new rate.
    receivedNetworkSpeed_ = bytesToAvaiUnit(delta.received) + QStringLiteral("/s");
    Q_EMIT receivedNetworkSpeedChanged();
    NotificationCenter::defaultCenter().post(
        {receivedSpeedNotification, QVariantMap{{QStringLiteral("received"), receivedNetworkSpeed_}}, {}});

    sendNetworkSpeed_ = bytesToAvaiUnit(delta.sent) + QStringLiteral("/s");
    Q_EMIT sendNetworkSpeedChanged();
    NotificationCenter::defaultCenter().post(
        {sendSpeedNotification, QVariantMap{{QStringLiteral("send"), sendNetworkSpeed_}}, {}});
}

QString ORVXNetworkMonitor::bytesToAvaiUnit(quint64 count)
{
    constexpr quint64 kilo = 1024;
    constexpr quint64 mega = kilo * 1024;
    constexpr quint64 giga = mega * 1024;
    // Each limit belongs to the next unit: 1023 gives "1023B", 1024 gives "1.0KB" and 3000 gives
    // "2.9KB". Anything from one giga upwards stays in GB.
    if (count < kilo)
        return QStringLiteral("%1B").arg(count);
    if (count < mega)
        return QString::asprintf("%.1fKB", double(count) / kilo);
    if (count < giga)
        return QString::asprintf("%.1fMB", double(count) / mega);
    return QString::asprintf("%.1fGB", double(count) / giga);
}

} // namespace orvane

#include "moc_ORVXNetworkMonitor.cpp"
