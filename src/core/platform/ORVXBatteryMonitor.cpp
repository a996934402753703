/*
 * Creates the shared monitor on first use and returns it afterwards.
 */
#include "core/platform/ORVXBatteryMonitor.h"

namespace orvane {

ORVXBatteryMonitor& ORVXBatteryMonitor::sharedInstance()
{
    static ORVXBatteryMonitor instance;
    return instance;
}

} // namespace orvane

#include "moc_ORVXBatteryMonitor.cpp"
