#include "core/platform/ORVXDatetimeMonitor.h"

#include "core/platform/NotificationCenter.h"

#include <QCoreApplication>

#include <QLocale>

namespace orvane {

ORVXDatetimeMonitor::ORVXDatetimeMonitor(Clock clock, QObject* parent)
    : QObject(parent)
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    timer_.setInterval(45 * 1000);
    connect(&timer_, &QTimer::timeout, this, &ORVXDatetimeMonitor::onUpdateState);
}

ORVXDatetimeMonitor& ORVXDatetimeMonitor::sharedInstance()
{
    // Owned by the application, so that its timers end while there is still an event loop.
    static ORVXDatetimeMonitor* const instance = new ORVXDatetimeMonitor({}, QCoreApplication::instance());
    return *instance;
}

void ORVXDatetimeMonitor::startMonitoring()
{
    timer_.start();
    onUpdateState();
}

void ORVXDatetimeMonitor::stopMonitoring()
{
    timer_.stop();
}

void ORVXDatetimeMonitor::onUpdateState()
{
    Q_EMIT datetimeChanged();
    NotificationCenter::defaultCenter().post(changeNotification);
}

QString ORVXDatetimeMonitor::datetime() const
{
    // "AP" is the locale's day-period marker and makes "hh" count hours 1 to 12.
    return QLocale().toString(clock_(), QStringLiteral("dddd AP hh:mm"));
}

} // namespace orvane

#include "moc_ORVXDatetimeMonitor.cpp"
