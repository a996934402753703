#include "PageModules.h"

#include "downloads/DownloadPages.h"
#include "drives/DrivePages.h"
#include "iptv/LiveTVPages.h"
#include "pages/ContentPages.h"
#include "player/PlayerPageArgs.h"
#include "settings-pages/SettingsPages.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <array>

namespace orvane {

std::span<const PageModule> appPageModules()
{
    // The placeholders come first so that every page module after them replaces theirs.
    static constexpr std::array<PageModule, 7> modules{
        &registerPlaceholderPages, &registerPlayerPage, &registerSettingsPages, &registerContentPages,
        &registerDownloadPages,    &registerDrivePages, &registerLiveTVPages};
    return modules;
}

void registerPlaceholderPages(RootTabs& tabs, RouteDestinations&)
{
    const QUrl page(QStringLiteral("qrc:/qt/qml/Orvane/App/PlaceholderPage.qml"));
    // A tab that would lead only to "coming soon" is left out until its page registers it.
    const auto placeholderShown = [](RootTab tab) {
        return tab != RootTab::drive && tab != RootTab::live && tab != RootTab::download;
    };
    for (const RootTabs::Row& row : RootTabs::rows()) {
        if (placeholderShown(row.tab))
            tabs.registerPage(row.tab, page);
    }
}

void registerPlayerPage(RootTabs&, RouteDestinations& routes)
{
    // A typed address and the launchers' arguments open the same page; it reads the value's
    // kind itself and finds the resume position on its own.
    const auto playerPage = [](const QVariant& value) {
        return RoutePage{.component = QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Player/PlayerPageView.qml")),
                         .properties = {{QStringLiteral("route"), value}},
                         .plays = true};
    };
    routes.add(QMetaType::fromType<QString>(), playerPage);
    routes.add(QMetaType::fromType<PlayerPageArgs>(), playerPage);
}

} // namespace orvane
