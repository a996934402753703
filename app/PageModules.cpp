#include "PageModules.h"

#include "settings/qml/SettingsPages.h"
#include "shell/RootTabs.h"

#include <array>

namespace orvane {

std::span<const PageModule> appPageModules()
{
    // The placeholders come first so that every page module after them replaces theirs.
    static constexpr std::array<PageModule, 2> modules{&registerPlaceholderPages, &registerSettingsPages};
    return modules;
}

void registerPlaceholderPages(RootTabs& tabs, RouteDestinations&)
{
    const QUrl page(QStringLiteral("qrc:/qt/qml/Orvane/App/PlaceholderPage.qml"));
    for (const RootTabs::Row& row : RootTabs::rows())
        tabs.registerPage(row.tab, page);
}

} // namespace orvane
