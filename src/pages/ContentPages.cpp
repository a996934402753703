#include "ContentPages.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerContentPages(RootTabs& tabs, RouteDestinations&)
{
    // Each page registers its tab or its route value here as it lands.
    tabs.registerPage(RootTab::home, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HomePage.qml")));
}

} // namespace orvane
