#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace orvane {

class AppearancesSettings;
class DataManager;
class SiteManager;

// The application: wires the services in a fixed order when made, before any window
// exists, and refreshes the page data each time a site becomes current. One per process,
// made on the GUI thread after the site manager's facade factory is set.
class OrvaneApp : public QObject
{
    Q_OBJECT

public:
    // The steps of start-up, replaceable for tests.
    struct Services
    {
        std::function<AppearancesSettings&()> theme;
        std::function<DataManager&()> dataManager;
        std::function<void(AppearancesSettings&)> applyColorScheme;
        // The image loader's User-Agent and the key-value cache's registration: done before
        // any window or load can need them.
        std::function<void()> prepareServices;
        std::function<SiteManager&()> siteManager;
        // Started for every site id that becomes current, and not awaited.
        std::function<void()> refreshAllPageData;
    };

    static Services defaultServices();

    explicit OrvaneApp(Services services = defaultServices(), QObject* parent = nullptr);

    AppearancesSettings& theme() const { return *theme_; }
    DataManager& dataManager() const { return *dataManager_; }

    // The main window's start-up task: loads the page data once the window is shown.
    static void startMainWindowTask();

private:
    void subscribeToCurrentSite(SiteManager& siteManager);

    Services services_;
    AppearancesSettings* theme_ = nullptr;
    // Keeps the current-site subscription for the life of the app.
    QList<QMetaObject::Connection> cancellables_;
    DataManager* dataManager_ = nullptr;
};

} // namespace orvane
