#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace orvane {

// Tells the interface when to refresh a shown clock: at start and every 45 seconds.
class ORVXDatetimeMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString datetime READ datetime NOTIFY datetimeChanged)

public:
    inline static const QString changeNotification = QStringLiteral("ORVXDatetimeChangeNotification");

    using Clock = std::function<QDateTime()>;

    // An empty clock reads the system's local time.
    explicit ORVXDatetimeMonitor(Clock clock = {}, QObject* parent = nullptr);

    // Made on first use, which must be on the GUI thread; lives as long as the application.
    static ORVXDatetimeMonitor& sharedInstance();

    // Starting again restarts the one timer.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return timer_.isActive(); }
    const QTimer& timer() const { return timer_; }

    void onUpdateState();

    // Weekday, day period and 12-hour time in the default locale, e.g. "Monday PM 02:05".
    QString datetime() const;

Q_SIGNALS:
    void datetimeChanged();

private:
    Clock clock_;
    QTimer timer_;
};

} // namespace orvane
