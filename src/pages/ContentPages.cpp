#include "ContentPages.h"

#include "pages/AlbumPageRoute.h"
#include "pages/ContinueWatchingCard.h"
#include "pages/DetailPages.h"
#include "pages/SearchPageRoute.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/ViewStore.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvane {

namespace {

// The home page's first poster is a continue-watching card's: the row's cards on the first
// screen of the page (as wide as the root page's stage).
QList<AheadPicture> homePictures(const QList<ORVXMediaModel>& resume)
{
    constexpr qreal pageWidth = 1920;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return ContinueWatchingCard::firstPictures(resume, pageWidth, screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace

void registerContentPages(RootTabs& tabs, RouteDestinations& routes)
{
    tabs.registerPage(RootTab::home, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HomePage.qml")));
    ViewStore::setHomePictures(&homePictures);
    tabs.registerPage(RootTab::account, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/AccountPage.qml")));
    registerDetailPages(routes);
    registerAlbumPage(routes);
    tabs.registerPage(RootTab::star, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/StarPage.qml")));
    tabs.registerPage(RootTab::history, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/HistoryPage.qml")));
    tabs.registerPage(RootTab::search, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/SearchPage.qml")));
    registerSearchPageRoute(routes);
}

} // namespace orvane
