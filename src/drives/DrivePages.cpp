/*
 * Registers the drive tab's QML page; the route table it receives stays untouched.
 */
#include "drives/DrivePages.h"

#include "shell/RootTabs.h"

namespace orvane {

void registerDrivePages(RootTabs& tabs, RouteDestinations&)
{
    tabs.registerPage(RootTab::drive, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Drives/DrivePage.qml")));
}

} // namespace orvane
