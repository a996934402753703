#include "model/SiteManager.h"

#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/JsonBridge.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "model/IApiCompat.h"

#include <QMetaObject>
#include <QPointer>

namespace orvane {

namespace {

const QString currentSiteIdKey = QStringLiteral("currentSiteId");

SiteManager::FacadeFactory& processFacadeFactory()
{
    static SiteManager::FacadeFactory factory;
    return factory;
}

} // namespace

void SiteManager::setFacadeFactory(FacadeFactory factory)
{
    processFacadeFactory() = std::move(factory);
}

SiteManager& SiteManager::shared()
{
    static SiteManager instance(DataManager::shared(), UserDefaults::standard(), processFacadeFactory());
    return instance;
}

SiteManager::SiteManager(DataManager& dataManager, UserDefaults& userDefaults, FacadeFactory facadeFactory,
                         QObject* parent)
    : QObject(parent)
    , dataManager_(dataManager)
    , userDefaults_(userDefaults)
    , facadeFactory_(std::move(facadeFactory))
{
    fetchSites();
    setCurrentSiteId(userDefaults_.string(currentSiteIdKey));
    // The credential store answers through the event loop; waiting for it here would run
    // other work inside the constructor, and so inside shared()'s initialisation.
    later([this] { moveLegacyPasswords(); });
}

SiteManager::~SiteManager()
{
    // Only the manager's own facade leaves the registry with it.
    if (apiCompat_ && BeanContainer::shared().getBean<IApiCompat>() == apiCompat_)
        BeanContainer::shared().removeAllBeans<IApiCompat>();
}

void SiteManager::setCurrentSiteId(const std::optional<QString>& id)
{
    currentSiteId_ = id;
    Q_EMIT currentSiteIdChanged();
    currentSiteDidChange();
}

void SiteManager::fetchSites()
{
    fetch(QStringLiteral("fetchSites()"));
}

void SiteManager::fetchSitesSync()
{
    fetch(QStringLiteral("fetchSitesSync()"));
}

void SiteManager::fetch(const QString& function)
{
    QString error;
    const auto found = dataManager_.context().fetch<SiteModel>(
        {.sortBy = {{QStringLiteral("createdAt"), /*ascending=*/false}}}, &error);
    if (!found) {
        ORV_LOG(function, QStringLiteral("Failed to fetch sites: ") + error);
        return;
    }
    sites_ = *found;
    Q_EMIT sitesChanged();
}

std::shared_ptr<SiteModel> SiteManager::addSite(const QString& name, const QString& serverUrl,
                                                const QString& username, SiteModel::SiteType siteType,
                                                const ORVXSiteModel& session,
                                                std::function<void(bool)> stored)
{
    auto site = std::make_shared<SiteModel>(SiteModel::Init{
        .name = name.isEmpty() ? serverUrl : name,
        .serverUrl = serverUrl,
        .username = username,
        .createdAt = QDateTime::currentDateTimeUtc(),
        .isEnabled = true,
        .siteType = SiteModel::rawValue(siteType),
    });
    site->data = jsonString(session);

    later([this, site, stored = std::move(stored)] {
        const bool wasEmpty = sites_.isEmpty();
        dataManager_.context().insert(site);
        const bool saved = dataManager_.save();
        fetchSites();
        // Made current once it is in the list, so that its facade is installed with it; a
        // site whose save failed is not made current.
        if (wasEmpty && saved && this->site(site->id) == site)
            setCurrentSiteId(site->id);
        if (stored)
            stored(saved);
    });
    return site;
}

void SiteManager::insertSites(const QList<std::shared_ptr<SiteModel>>& sites,
                              std::function<void(bool stored)> stored)
{
    later([this, sites, stored = std::move(stored)] {
        for (const auto& site : sites)
            dataManager_.context().insert(site);
        const bool saved = dataManager_.save();
        fetchSites();
        if (stored)
            stored(saved);
    });
}

void SiteManager::updateSite(const std::shared_ptr<SiteModel>& site, const ORVXSiteModel& session)
{
    if (!site)
        return;
    if (std::optional<QString> text = jsonString(session))
        site->data = std::move(text);
    site->isEnabled = true;
    // Saved at once: a sign-in's new token must not wait in the context where another
    // writer's failed save could roll it back.
    dataManager_.save();
    later([this] { fetchSites(); });
}

void SiteManager::switchSite(const std::optional<QString>& id)
{
    setCurrentSiteId(id);
}

void SiteManager::chooseReplacement(const SiteModel& leaving)
{
    for (const auto& candidate : sites_) {
        if (candidate->id != leaving.id && candidate->isEnabled) {
            setCurrentSiteId(candidate->id);
            return;
        }
    }
    setCurrentSiteId(std::nullopt);
}

void SiteManager::deleteSite(const std::shared_ptr<SiteModel>& site)
{
    if (!site)
        return;
    if (currentSiteId_ == site->id)
        chooseReplacement(*site);
    later([this, site] {
        const bool deleted = dataManager_.remove(site);
        fetchSites();
        // The password kept for the site goes with it, unless a record with the same id stays.
        if (deleted && !this->site(site->id))
            CredentialStore::shared().removeAsync(site->id, {});
    });
}

void SiteManager::toggleSite(const std::shared_ptr<SiteModel>& site)
{
    if (!site)
        return;
    site->isEnabled = !site->isEnabled;
    if (!site->isEnabled && currentSiteId_ == site->id)
        chooseReplacement(*site);
    // Saved at once, like a session update: a sign-out must not be rolled back by another
    // writer's failed save.
    dataManager_.save();
    later([this] { fetchSites(); });
}

void SiteManager::setCurrentSite(const QString& id)
{
    const std::shared_ptr<SiteModel> found = site(id);
    if (!found || !found->isEnabled) {
        ORV_LOG("setCurrentSite(_:)", QStringLiteral("Cannot set disabled site as current site"));
        return;
    }
    setCurrentSiteId(id);
}

std::shared_ptr<SiteModel> SiteManager::currentSite()
{
    if (!currentSiteId_)
        return nullptr;
    for (const auto& candidate : sites_) {
        if (candidate->id == *currentSiteId_ && candidate->isEnabled)
            return candidate;
    }
    for (const auto& candidate : sites_) {
        if (candidate->isEnabled) {
            const std::shared_ptr<SiteModel> fallback = candidate;
            setCurrentSiteId(fallback->id);
            return fallback;
        }
    }
    return nullptr;
}

std::shared_ptr<SiteModel> SiteManager::site(const QString& id) const
{
    for (const auto& candidate : sites_) {
        if (candidate->id == id)
            return candidate;
    }
    return nullptr;
}

QList<std::shared_ptr<SiteModel>> SiteManager::enabledSites() const
{
    QList<std::shared_ptr<SiteModel>> enabled;
    for (const auto& candidate : sites_) {
        if (candidate->isEnabled)
            enabled.append(candidate);
    }
    return enabled;
}

QList<std::shared_ptr<SiteModel>> SiteManager::enabledSites(SiteModel::SiteType type) const
{
    QList<std::shared_ptr<SiteModel>> enabled;
    for (const auto& candidate : sites_) {
        if (candidate->isEnabled && candidate->siteKind() == type)
            enabled.append(candidate);
    }
    return enabled;
}

void SiteManager::currentSiteDidChange()
{
    if (currentSiteId_)
        userDefaults_.setValue(currentSiteIdKey, *currentSiteId_);
    else
        userDefaults_.remove(currentSiteIdKey);

    const std::shared_ptr<SiteModel> site = currentSite();
    const std::optional<ORVXSiteModel> session = site ? site->session() : std::nullopt;
    if (!site || !session) {
        // No facade may outlive the site it was made for: a signed-out or deleted site's
        // token would keep being sent.
        installFacade(nullptr);
        return;
    }

    site->avatar = session->user ? session->user->avatar : std::nullopt;

    std::shared_ptr<IApiCompat> facade;
    const std::optional<SiteModel::SiteType> kind = site->siteKind();
    if (facadeFactory_ && (kind == SiteModel::SiteType::emby || kind == SiteModel::SiteType::jellyfin)) {
        QMap<QString, QString> params{
            {QStringLiteral("url"), session->server ? session->server->url() : QString()},
            {QStringLiteral("uid"), session->user ? session->user->id.value_or(QString()) : QString()},
            {QStringLiteral("token"), session->accessToken.value_or(QString())},
        };
        // Which routes the server is asked on; without it the facade takes the server as current.
        if (session->serverVersion)
            params.insert(QStringLiteral("version"), *session->serverVersion);
        facade = facadeFactory_(*kind, params);
    }
    installFacade(std::move(facade));
}

void SiteManager::installFacade(std::shared_ptr<IApiCompat> facade)
{
    // One facade at a time: registering beside a facade still alive elsewhere would make
    // the registry answer every call once per facade.
    BeanContainer& registry = BeanContainer::shared();
    registry.removeAllBeans<IApiCompat>();
    apiCompat_ = std::move(facade);
    if (apiCompat_)
        registry.setBean<IApiCompat>(apiCompat_);
}

void SiteManager::moveLegacyPasswords()
{
    for (const auto& site : std::as_const(sites_)) {
        if (!site->data || !site->data->contains(QLatin1String("\"password\"")))
            continue;
        const std::optional<ORVXSiteModel> session = site->session();
        if (site->id.isEmpty() || !session || !session->user || !session->user->password)
            continue;
        const QPointer<SiteManager> self(this);
        // The text keeps its copy until the store holds one.
        keepLegacyPassword(site->id, *session->user->password, [self, siteId = site->id](bool held) {
            if (held && self)
                self->dropLegacyPassword(siteId);
        });
    }
}

void SiteManager::dropLegacyPassword(const QString& siteId)
{
    const std::shared_ptr<SiteModel> found = site(siteId);
    std::optional<ORVXSiteModel> session = found ? found->session() : std::nullopt;
    if (!session || !session->user || !session->user->password)
        return;
    session->user->password.reset();
    if (std::optional<QString> text = jsonString(*session)) {
        found->data = std::move(text);
        dataManager_.save();
    }
}

void SiteManager::later(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

} // namespace orvane

#include "moc_SiteManager.cpp"
