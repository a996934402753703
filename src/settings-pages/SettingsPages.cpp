/*
 * Gives the shell the settings list's address for the tab and, under the meta-type of
 * SettingPageArgs, the function that resolves such values.
 */
#include "settings-pages/SettingsPages.h"

#include "settings/SettingPageArgs.h"
#include "settings-pages/SettingPage.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerSettingsPages(RootTabs& tabs, RouteDestinations& routes)
{
    tabs.registerPage(RootTab::setting, SettingPage::listPage());
    routes.add(QMetaType::fromType<SettingPageArgs>(), &SettingPage::route);
}

} // namespace orvane
