#include "core/platform/ORVScreen.h"

#include "core/platform/ORVDeviceModule.h"
#include "core/platform/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QPointer>

namespace orvane {

namespace {

ScreenSaverInhibitor* inhibitor()
{
    // Owned by the application object, so that it goes before the bus connection does.
    static QPointer<ScreenSaverInhibitor> shared;
    if (!shared)
        shared = new ScreenSaverInhibitor(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return shared;
}

} // namespace

void ORVScreen::keepScreenOn()
{
    inhibitor()->inhibit(ORVDeviceModule::getAppName().value_or(QStringLiteral("Orvane")),
                         QStringLiteral("Playing video"));
}

void ORVScreen::keepScreenOff()
{
    inhibitor()->uninhibit();
}

} // namespace orvane
