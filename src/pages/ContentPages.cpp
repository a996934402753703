#include "ContentPages.h"

#include "pages/AlbumPageRoute.h"
#include "pages/DetailPages.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerContentPages(RootTabs& tabs, RouteDestinations& routes)
{
    tabs.registerPage(RootTab::home, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HomePage.qml")));
    registerDetailPages(routes);
    registerAlbumPage(routes);
}

} // namespace orvane
