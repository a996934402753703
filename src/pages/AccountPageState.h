#pragma once

#include "pages/AccountSiteList.h"
#include "pages/SiteEditState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

class CredentialStore;
class NotificationCenter;
class SiteManager;

// The state and the actions of the account page: its own copy of the site list, the
// highlighted card, the site a delete confirmation names, switching the current site and
// the editors of single sites. It works on the site manager directly. GUI thread only.
class AccountPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::AccountSiteList* sites READ sites CONSTANT)
    // Ids are the empty text when there is none; an empty id never names a site.
    Q_PROPERTY(QString selectedSiteId READ selectedSiteId NOTIFY selectedSiteIdChanged)
    Q_PROPERTY(QString currentSiteId READ currentSiteId NOTIFY currentSiteIdChanged)
    Q_PROPERTY(QString siteToDeleteName READ siteToDeleteName NOTIFY siteToDeleteChanged)
    Q_PROPERTY(bool showDeleteConfirmation READ showDeleteConfirmation NOTIFY showDeleteConfirmationChanged)
    // The editor of the site being edited; null while no editor is open.
    Q_PROPERTY(orvane::SiteEditState* siteToEdit READ siteToEdit NOTIFY siteToEditChanged)

public:
    // The page-data reload a switch to the only site needs.
    using Reload = std::function<QCoro::Task<>()>;
    // Runs `work` once after `delay` unless `context` is gone by then.
    using Schedule =
        std::function<void(std::chrono::milliseconds delay, QObject* context, std::function<void()> work)>;

    // Empty members are the shared ones: the site manager, the credential store, the
    // default notification centre, the store's page-data reload and a single-shot timer.
    // They are looked up on first use, so a page that never appears touches none of them.
    struct Dependencies
    {
        SiteManager* siteManager = nullptr;
        CredentialStore* credentials = nullptr;
        NotificationCenter* notifications = nullptr;
        Reload reloadPageData;
        Schedule schedule;
    };

    static constexpr std::chrono::milliseconds reloadAfterSwitch{500};

    explicit AccountPageState(QObject* parent = nullptr);
    ~AccountPageState() override;

    // Before the page first appears.
    void setDependencies(Dependencies dependencies);

    AccountSiteList* sites() { return &sites_; }
    QString selectedSiteId() const { return selectedSiteId_; }
    QString currentSiteId();
    QString siteToDeleteName() const { return siteToDelete_ ? siteToDelete_->name : QString(); }
    bool showDeleteConfirmation() const { return showDeleteConfirmation_; }
    SiteEditState* siteToEdit() const { return siteToEdit_; }

    // Reads the sites afresh and highlights the current one.
    Q_INVOKABLE void appeared();
    // A press on a card: highlights it and, unless it is current already, makes it current,
    // announces the switch and reloads the list a moment later.
    Q_INVOKABLE void selectSite(const QString& siteId);
    // Reads the sites, then in a later step shows them; a single site is made current when
    // it is not yet.
    Q_INVOKABLE void reloadSites();
    // The delete action of a card; the current site has none.
    Q_INVOKABLE void askToDelete(const QString& siteId);
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void deleteConfirmedSite();
    // Opens the editor of a listed site, filled from it; an id that names none opens nothing.
    Q_INVOKABLE void editSite(const QString& siteId);
    Q_INVOKABLE void closeEditor();
    // What the sign-in form needs to sign a site in again: "server", "username" and
    // "serverType" (0 for Emby, 1 for Jellyfin).
    Q_INVOKABLE QVariantMap signInFields(const QString& siteId) const;
    // The settings list's route value.
    Q_INVOKABLE static QVariant settingsRoute();

Q_SIGNALS:
    void selectedSiteIdChanged();
    void currentSiteIdChanged();
    void siteToDeleteChanged();
    void showDeleteConfirmationChanged();
    void siteToEditChanged();

private:
    SiteManager& siteManager();
    void showSites();
    QCoro::Task<> showSitesTask();
    std::shared_ptr<SiteModel> listedSite(const QString& siteId) const;
    void setSelectedSiteId(const QString& siteId);
    void setShowDeleteConfirmation(bool shown);

    Dependencies dependencies_;
    bool watchingSiteManager_ = false;
    AccountSiteList sites_;
    QString selectedSiteId_;
    std::shared_ptr<SiteModel> siteToDelete_;
    bool showDeleteConfirmation_ = false;
    QPointer<SiteEditState> siteToEdit_;
};

} // namespace orvane
