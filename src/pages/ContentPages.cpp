#include "ContentPages.h"

#include "pages/DetailPages.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerContentPages(RootTabs& tabs, RouteDestinations& routes)
{
    tabs.registerPage(RootTab::home, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HomePage.qml")));
    tabs.registerPage(RootTab::account, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/AccountPage.qml")));
    registerDetailPages(routes);
}

} // namespace orvane
