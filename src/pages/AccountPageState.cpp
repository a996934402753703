/*
 * Carries out the account page's actions on the site manager and publishes the outcome through its
 * own list copy and change signals. Appearing, switching sites and a confirmed delete lead to
 * reloadSites, which fetches at once and queues showSites; that copies the manager's list, makes a
 * lone site current and sets the highlight again. Shared objects are looked up on first use, so
 * setDependencies has to come before the first action.
 */
#include "pages/AccountPageState.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/CredentialStore.h"
#include "model/SiteManager.h"
#include "server/LoginManager.h"
#include "settings/SettingPageArgs.h"
#include "shell/ViewStore.h"

#include <QPointer>
#include <QTimer>

namespace orvane {

AccountPageState::AccountPageState(QObject* parent)
    : QObject(parent)
{}

AccountPageState::~AccountPageState() = default;

void AccountPageState::setDependencies(Dependencies dependencies)
{
    dependencies_ = std::move(dependencies);
}

// Resolves the manager on the first call and connects to it once. Until then currentSiteId reads
// empty, so the emit makes bindings read the real id; the flag is set first because such a read
// comes back into this method.
SiteManager& AccountPageState::siteManager()
{
    if (!dependencies_.siteManager)
        dependencies_.siteManager = &SiteManager::shared();
    if (!watchingSiteManager_) {
        watchingSiteManager_ = true;
        connect(dependencies_.siteManager, &SiteManager::currentSiteIdChanged, this,
                &AccountPageState::currentSiteIdChanged);
        Q_EMIT currentSiteIdChanged();
    }
    return *dependencies_.siteManager;
}

QString AccountPageState::currentSiteId()
{
    // Read before the page appeared, it must not make the shared site manager.
    return watchingSiteManager_ ? siteManager().currentSiteIdText() : QString();
}

void AccountPageState::appeared()
{
    reloadSites();
    setSelectedSiteId(siteManager().currentSiteIdText());
}

void AccountPageState::selectSite(const QString& siteId)
{
    // The highlight moves even when nothing is switched: with "a" current, a press on "a" stops at
    // the check below, while a press on "b" goes on to switch, post and schedule the reload.
    setSelectedSiteId(siteId);
    SiteManager& manager = siteManager();
    if (siteId.isEmpty() || manager.currentSiteIdText() == siteId)
        return;
    manager.switchSite(siteId);

    NotificationCenter* center = dependencies_.notifications;
    (center ? *center : NotificationCenter::defaultCenter())
        .post(Notification{QStringLiteral("RefreshAfterSiteSwitch")});

    // The schedule may be an injected one, so the work checks for itself that the page still
    // exists.
    const auto work = [self = QPointer<AccountPageState>(this)] {
        if (self)
            self->reloadSites();
    };
    if (dependencies_.schedule)
        dependencies_.schedule(reloadAfterSwitch, this, work);
    else
        QTimer::singleShot(reloadAfterSwitch, this, work);
}

void AccountPageState::reloadSites()
{
    siteManager().fetchSitesSync();
    // A step of its own, queued after the site manager's own store work, so an add, edit or
    // delete has reached the store and the manager's list before the page copies it.
    QMetaObject::invokeMethod(this, &AccountPageState::showSites, Qt::QueuedConnection);
}

void AccountPageState::showSites()
{
    showSitesTask();
}

QCoro::Task<> AccountPageState::showSitesTask()
{
    // Taken before the wait below, during which the page can be destroyed; it has to be tested
    // before a member is touched again.
    const auto self = LateOutcome<AccountPageState>::drop(this);
    SiteManager& manager = siteManager();
    sites_.setSites(manager.sites());
    if (sites_.count() == 1) {
        const std::shared_ptr<SiteModel> only = sites_.sites().first();
        // Each visit of the tab made the one site current again and loaded every page twice.
        if (manager.currentSiteIdText() != only->id) {
            manager.setCurrentSite(only->id);
            // Held in a local so the callable stays in the coroutine's frame until the task it
            // made has finished.
            Reload reload = dependencies_.reloadPageData;
            if (!reload)
                reload = [] { return ViewStore::shared().reloadPageData(); };
            co_await reload();
            if (!self)
                co_return;
        }
    }
    // Read again here, since the current site may have changed during the wait.
    setSelectedSiteId(manager.currentSiteIdText());
}

std::shared_ptr<SiteModel> AccountPageState::listedSite(const QString& siteId) const
{
    const int row = sites_.indexOf(siteId);
    return row < 0 ? nullptr : sites_.sites().at(row);
}

void AccountPageState::askToDelete(const QString& siteId)
{
    std::shared_ptr<SiteModel> site = listedSite(siteId);
    if (!site || site->id == currentSiteId())
        return;
    // Stored before the flag goes up, so the confirmation has its name when it opens.
    siteToDelete_ = std::move(site);
    Q_EMIT siteToDeleteChanged();
    setShowDeleteConfirmation(true);
}

void AccountPageState::cancelDelete()
{
    setShowDeleteConfirmation(false);
}

void AccountPageState::deleteConfirmedSite()
{
    setShowDeleteConfirmation(false);
    if (!siteToDelete_)
        return;
    siteManager().deleteSite(siteToDelete_);
    reloadSites();
}

void AccountPageState::editSite(const QString& siteId)
{
    std::shared_ptr<SiteModel> site = listedSite(siteId);
    if (!site)
        return;
    closeEditor();
    CredentialStore& credentials =
        dependencies_.credentials ? *dependencies_.credentials : CredentialStore::shared();
    // The page is the editor's parent, so an editor still open is destroyed with it. loadSiteData
    // is called before the signal that makes readers pick the editor up.
    siteToEdit_ = new SiteEditState(siteManager(), credentials, std::move(site), this);
    siteToEdit_->loadSiteData();
    Q_EMIT siteToEditChanged();
}

void AccountPageState::closeEditor()
{
    if (!siteToEdit_)
        return;
    // The sheet may still be handling the editor's own signal.
    siteToEdit_->deleteLater();
    // Cleared before the signal, so readers get null although the object lives until the event
    // loop deletes it.
    siteToEdit_ = nullptr;
    Q_EMIT siteToEditChanged();
}

QVariantMap AccountPageState::signInFields(const QString& siteId) const
{
    const std::shared_ptr<SiteModel> site = listedSite(siteId);
    if (!site)
        return {};
    // A kind other than jellyfin goes out as emby.
    return {
        {QStringLiteral("server"), site->serverUrl},
        {QStringLiteral("username"), site->username},
        {QStringLiteral("serverType"),
         int(site->siteKind() == SiteModel::SiteType::jellyfin ? ServerType::jellyfin : ServerType::emby)},
    };
}

QVariant AccountPageState::settingsRoute()
{
    return QVariant::fromValue(SettingPageArgs(QStringLiteral("setting")));
}

void AccountPageState::setSelectedSiteId(const QString& siteId)
{
    // A reload that finds the same site current emits nothing.
    if (siteId == selectedSiteId_)
        return;
    selectedSiteId_ = siteId;
    Q_EMIT selectedSiteIdChanged();
}

void AccountPageState::setShowDeleteConfirmation(bool shown)
{
    if (shown == showDeleteConfirmation_)
        return;
    showDeleteConfirmation_ = shown;
    Q_EMIT showDeleteConfirmationChanged();
}

} // namespace orvane

#include "moc_AccountPageState.cpp"
