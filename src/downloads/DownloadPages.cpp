/*
 * Registers one QML page twice, for the download tab and for DownloadPageArgs routes.
 */
#include "downloads/DownloadPages.h"

#include "downloads/DownloadPageArgs.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerDownloadPages(RootTabs& tabs, RouteDestinations& routes)
{
    const QUrl page(QStringLiteral("qrc:/qt/qml/Orvane/Downloads/DownloadPage.qml"));
    tabs.registerPage(RootTab::download, page);
    // The handler copies the URL because it may outlive this call; the route's value is ignored.
    routes.add(QMetaType::fromType<DownloadPageArgs>(), [page](const QVariant&) {
        return RoutePage{page, {}, true};
    });
}

} // namespace orvane
