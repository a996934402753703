#pragma once

#include "model/ORVXSiteModel.h"
#include "model/SiteModel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class DataManager;
class IApiCompat;
class UserDefaults;

// Owner of the site list and of the current site. Each time the current site id is written
// it remembers it under "currentSiteId" in the preferences and installs the current site's
// server facade in the service registry under IApiCompat, so it decides which server the
// program talks to.
//
// Used on the GUI thread. Adding, inserting and deleting run "later": queued on the GUI
// thread's event loop, so the operation returns before its record is saved. Edits of a
// record already stored (update, toggle) are saved at once.
class SiteManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<std::shared_ptr<SiteModel>> sites READ sites NOTIFY sitesChanged)
    // The empty text when there is no current site.
    Q_PROPERTY(QString currentSiteId READ currentSiteIdText NOTIFY currentSiteIdChanged)

public:
    // Makes the facade of an Emby or Jellyfin site from "url" (the session's server address),
    // "uid" (the session user's id) and "token" (the access token), each the empty text when
    // the session lacks it. Supplied by the media-server client.
    using FacadeFactory = std::function<std::shared_ptr<IApiCompat>(SiteModel::SiteType kind,
                                                                    const QMap<QString, QString>& params)>;

    // The factory that shared() is made with. Set once at start-up, before shared() is first
    // used; until one is set, no site gets a facade.
    static void setFacadeFactory(FacadeFactory factory);

    // Over DataManager::shared() and the standard preferences, made on first use.
    static SiteManager& shared();

    // Loads the sites, then makes the remembered site current (which installs its facade).
    // Passwords that older versions kept in session texts move to the credential store in a
    // step queued after construction.
    SiteManager(DataManager& dataManager, UserDefaults& userDefaults, FacadeFactory facadeFactory,
                QObject* parent = nullptr);
    ~SiteManager() override;

    // All sites, newest first.
    const QList<std::shared_ptr<SiteModel>>& sites() const { return sites_; }
    const std::optional<QString>& currentSiteId() const { return currentSiteId_; }
    QString currentSiteIdText() const { return currentSiteId_.value_or(QString()); }
    // Stores the id without checks and runs the current-site change.
    void setCurrentSiteId(const std::optional<QString>& id);

    // Reload the list from the store at once; a failed fetch keeps the list (logged).
    void fetchSites();
    void fetchSitesSync();

    // Makes the record now and stores it later; the first site of an empty list becomes
    // current once stored. `stored`, when given, is called after the list has been reloaded,
    // with whether the record was saved.
    std::shared_ptr<SiteModel> addSite(const QString& name, const QString& serverUrl, const QString& username,
                                       SiteModel::SiteType siteType, const ORVXSiteModel& session,
                                       std::function<void(bool stored)> stored = {});
    // Stores the records later, in list order, with one save; the current site stays.
    // `stored`, when given, is called after the list has been reloaded, with whether the
    // records were saved.
    void insertSites(const QList<std::shared_ptr<SiteModel>>& sites,
                     std::function<void(bool stored)> stored = {});
    // Replaces the session (when it can be written), enables the site and saves now; the list
    // is reloaded later.
    void updateSite(const std::shared_ptr<SiteModel>& site, const ORVXSiteModel& session);
    void switchSite(const std::optional<QString>& id);
    // Moves the current site away from the site when needed, deletes it later.
    void deleteSite(const std::shared_ptr<SiteModel>& site);
    // Flips the enabled flag, moves the current site away from a site that is now disabled,
    // saves now; the list is reloaded later.
    void toggleSite(const std::shared_ptr<SiteModel>& site);
    // Makes the site current when it exists and is enabled; otherwise logs and changes nothing.
    void setCurrentSite(const QString& id);

    // Lets go of the current site's facade and takes it out of the registry, leaving the
    // current id as it is. For the end of the process: the facade's network objects must go
    // while the application object and its threads are still there.
    void releaseFacade() { installFacade(nullptr); }

    // The current enabled site. When the current id names no enabled site, the first enabled
    // site becomes current; nothing when no site is enabled or there is no current id.
    std::shared_ptr<SiteModel> currentSite();
    std::shared_ptr<SiteModel> site(const QString& id) const;
    QList<std::shared_ptr<SiteModel>> enabledSites() const;
    QList<std::shared_ptr<SiteModel>> enabledSites(SiteModel::SiteType type) const;

Q_SIGNALS:
    // Emitted on every assignment, whether or not the list changed.
    void sitesChanged();
    void currentSiteIdChanged();

private:
    void fetch(const QString& function);
    void currentSiteDidChange();
    void installFacade(std::shared_ptr<IApiCompat> facade);
    void chooseReplacement(const SiteModel& leaving);
    void moveLegacyPasswords();
    // Writes the site's session again without its password, once the credential store has it.
    void dropLegacyPassword(const QString& siteId);
    // Runs the work on the GUI thread after the work that is running now.
    void later(std::function<void()> work);

    DataManager& dataManager_;
    UserDefaults& userDefaults_;
    FacadeFactory facadeFactory_;
    // Keeps the current facade alive: the registry holds it weakly.
    std::shared_ptr<IApiCompat> apiCompat_;
    QList<std::shared_ptr<SiteModel>> sites_;
    std::optional<QString> currentSiteId_;
};

} // namespace orvane
