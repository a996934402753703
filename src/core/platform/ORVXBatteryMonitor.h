#pragma once

#include <QObject>

namespace orvane {

// Watches the battery. The boxes Orvane runs on have none, so every operation does nothing
// and the level stays 0.
class ORVXBatteryMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double battery READ battery CONSTANT)

public:
    using QObject::QObject;

    static ORVXBatteryMonitor& sharedInstance();

    void startMonitoring() {}
    void stopMonitoring() {}
    void didChangeBatteryLevel() {}
    void didChangeBatteryState() {}
    void didChangeBatteryPowerMode() {}

    double battery() const { return battery_; }
    void setBattery(double level) { battery_ = level; }

private:
    double battery_ = 0;
};

} // namespace orvane
