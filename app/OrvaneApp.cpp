/*
 * Runs the start-up steps through replaceable functions, then ties page refreshes to the current
 * site. The constructor does it all in one go: theme, data manager, colour scheme, services, and
 * last the site subscription, which may itself start the first refresh. startMainWindowTask()
 * stands apart from this and goes to ViewStore directly, without the replaceable steps.
 */
#include "OrvaneApp.h"

#include "core/database/DataManager.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/KVStorage.h"
#include "model/CacheStorage.h"
#include "model/SiteManager.h"
#include "settings/AppearancesSettings.h"
#include "settings/OtherSettings.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/ViewStore.h"

namespace orvane {

OrvaneApp::Services OrvaneApp::defaultServices()
{
    return Services{
        .theme = []() -> AppearancesSettings& { return AppearancesSettings::shared(); },
        .dataManager = []() -> DataManager& { return DataManager::shared(); },
        .applyColorScheme = [](AppearancesSettings& theme) { theme.updateColorScheme(); },
        .prepareServices =
            [] {
                ImageNetworkFactory::shared().setUserAgent(OtherSettings::shared().httpUserAgent());
                BeanContainer::shared().setBean<KVStorage>(CacheStorage::shared());
            },
        .siteManager = []() -> SiteManager& { return SiteManager::shared(); },
        .refreshAllPageData = [] { refreshAllPageData(); },
    };
}

OrvaneApp::OrvaneApp(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    theme_ = &services_.theme();
    cancellables_.clear();
    dataManager_ = &services_.dataManager();
    services_.applyColorScheme(*theme_);
    // Has to come before the subscription below: with a site already current, that starts a
    // refresh at once, which must find the User-Agent and the cache bean in place.
    services_.prepareServices();
    subscribeToCurrentSite(services_.siteManager());
}

void OrvaneApp::subscribeToCurrentSite(SiteManager& siteManager)
{
    // Every assignment of an id starts a load, also of the id already current; no id none.
    const auto siteBecameCurrent = [this, &siteManager] {
        if (siteManager.currentSiteId())
            services_.refreshAllPageData();
    };
    cancellables_.append(connect(&siteManager, &SiteManager::currentSiteIdChanged, this, siteBecameCurrent));
    // The signal reports later assignments only, so a site that is already current is handled by
    // this direct call.
    siteBecameCurrent();
}

void OrvaneApp::startMainWindowTask()
{
    ViewStore::shared().loadPageData();
}

} // namespace orvane

#include "moc_OrvaneApp.cpp"
