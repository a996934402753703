#include "ContentPages.h"

#include "pages/AlbumPageRoute.h"
#include "pages/DetailPages.h"
#include "pages/SearchPageRoute.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerContentPages(RootTabs& tabs, RouteDestinations& routes)
{
    tabs.registerPage(RootTab::home, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HomePage.qml")));
    tabs.registerPage(RootTab::account, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/AccountPage.qml")));
    registerDetailPages(routes);
    registerAlbumPage(routes);
    tabs.registerPage(RootTab::star, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/StarPage.qml")));
    tabs.registerPage(RootTab::history, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HistoryPage.qml")));
    tabs.registerPage(RootTab::search, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/SearchPage.qml")));
    registerSearchPageRoute(routes);
}

} // namespace orvane
