/*
 * Binds one QML page to both the live tab and the LiveTVPageArgs route, whose handler ignores the
 * value it is given.
 */
#include "iptv/LiveTVPages.h"

#include "iptv/LiveTVPageArgs.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerLiveTVPages(RootTabs& tabs, RouteDestinations& routes)
{
    const QUrl page(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/LiveTVPage.qml"));
    tabs.registerPage(RootTab::live, page);
    routes.add(QMetaType::fromType<LiveTVPageArgs>(), [page](const QVariant&) {
        return RoutePage{page, {}, true};
    });
}

} // namespace orvane
