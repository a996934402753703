/*
 * Turns a site record into its other forms and back: a row of the store, the session kept as JSON
 * in `data`, and the backup entry the editor works on. Rows go through columnValues() and
 * setColumnValues(), which match table() by position alone. restore() merges an entry into the
 * session that `data` already holds, or builds a new one, and then replaces the JSON text. It
 * changes the object in memory, except that an old password found in the session is handed to the
 * credential store, which answers later.
 */
#include "model/SiteModel.h"

#include "core/registry/JsonBridge.h"
#include "core/registry/Uuid.h"
#include "core/storage/CredentialStore.h"

namespace orvane {

namespace {

// Tests isValid() and not isNull(), so only an invalid QVariant counts as no text; an empty text
// stays present.
std::optional<QString> optionalText(const QVariant& value)
{
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The reverse of optionalText(): an absent text becomes an invalid QVariant, so absent and empty
// stay apart on the way to the store and back.
QVariant column(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

ORVXEndpointModel endpointOf(const QString& url, const std::optional<QString>& remark = std::nullopt)
{
    ORVXEndpointModel endpoint;
    if (remark)
        endpoint.remark = *remark;
    endpoint.url(url);
    return endpoint;
}

} // namespace

// siteTypeFromRawValue() searches this list, so a new type must be added here too, or its text
// could be written but not read back.
QList<SiteModel::SiteType> SiteModel::allSiteTypes()
{
    return {SiteType::emby,   SiteType::jellyfin, SiteType::plex,    SiteType::alist,
            SiteType::webdav, SiteType::onedrive, SiteType::cloud189};
}

// These texts are what rows and backup entries hold, so changing one cuts off the data already
// written. They need not match the enumerator: cloud189 is "189cloud".
QString SiteModel::rawValue(SiteType type)
{
    switch (type) {
    case SiteType::emby:
        return QStringLiteral("emby");
    case SiteType::jellyfin:
        return QStringLiteral("jellyfin");
    case SiteType::plex:
        return QStringLiteral("plex");
    case SiteType::alist:
        return QStringLiteral("alist");
    case SiteType::webdav:
        return QStringLiteral("webdav");
    case SiteType::onedrive:
        return QStringLiteral("onedrive");
    case SiteType::cloud189:
        return QStringLiteral("189cloud");
    }
    return {};
}

// Goes through rawValue() so that both directions share one set of texts: "189cloud" gives
// cloud189, while "Emby" gives nothing.
std::optional<SiteModel::SiteType> SiteModel::siteTypeFromRawValue(const QString& rawValue)
{
    for (const SiteType type : allSiteTypes()) {
        if (SiteModel::rawValue(type) == rawValue)
            return type;
    }
    return std::nullopt;
}

SiteModel::SiteModel()
    : id(newUuidString())
{}

SiteModel::SiteModel(const Init& init)
    : id(init.id.value_or(newUuidString()))
    , name(init.name)
    , serverUrl(init.serverUrl)
    , username(init.username)
    , data(init.data)
    , createdAt(init.createdAt.value_or(QDateTime::currentDateTimeUtc()))
    , isEnabled(init.isEnabled)
    , siteType(init.siteType)
    , avatar(init.avatar)
{}

// The column order is a contract: columnValues() and setColumnValues() use the same positions, 0
// for id up to 8 for avatar. A column that is added or moved must change in all three.
const StoreTable& SiteModel::table()
{
    static const StoreTable table{
        .name = QStringLiteral("SiteModel"),
        .columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("serverUrl"),
                    QStringLiteral("username"), QStringLiteral("data"), QStringLiteral("createdAt"),
                    QStringLiteral("isEnabled"), QStringLiteral("siteType"), QStringLiteral("avatar")},
        .order = 0,
    };
    return table;
}

QVariantList SiteModel::columnValues() const
{
    return {id,
            name,
            serverUrl,
            username,
            column(data),
            createdAt ? QVariant(createdAt->toMSecsSinceEpoch()) : QVariant(),
            qint64(isEnabled ? 1 : 0),
            column(siteType),
            column(avatar)};
}

// QList::value() gives an invalid QVariant past the end, so a short row does not fail: its missing
// texts become empty or absent, and a missing isEnabled reads as 0, which is disabled.
void SiteModel::setColumnValues(const QVariantList& values, ModelContext& /*context*/)
{
    id = values.value(0).toString();
    name = values.value(1).toString();
    serverUrl = values.value(2).toString();
    username = values.value(3).toString();
    data = optionalText(values.value(4));
    const QVariant created = values.value(5);
    // The counterpart of toMSecsSinceEpoch(): a stored 1000 comes back as one second past the
    // epoch, in UTC.
    createdAt = created.isValid()
                    ? std::optional(QDateTime::fromMSecsSinceEpoch(created.toLongLong(), Qt::UTC))
                    : std::nullopt;
    isEnabled = values.value(6).toLongLong() != 0;
    siteType = optionalText(values.value(7));
    avatar = optionalText(values.value(8));
}

std::optional<SiteModel::SiteType> SiteModel::siteKind() const
{
    return siteType ? siteTypeFromRawValue(*siteType) : std::nullopt;
}

// Decodes `data` anew on each call and returns a separate value; a change to it counts only once
// it is written back to `data`, as restore() does.
std::optional<ORVXSiteModel> SiteModel::session() const
{
    return parse<ORVXSiteModel>(data);
}

SiteBackupData SiteModel::backupData() const
{
    SiteBackupData entry;
    entry.type = siteType.value_or(QString());
    entry.remark = name;
    entry.endpoints = QList<ORVXEndpointModel>{endpointOf(serverUrl, name)};
    entry.endpoint = endpointOf(serverUrl, name);

    ORVXSiteUserModel user;
    user.username = username;
    // Id, token and server id come from the session alone, so without one the entry's user carries
    // just the name. A password in the session is not copied.
    if (const std::optional<ORVXSiteModel> current = session()) {
        user.id = current->user ? current->user->id : std::nullopt;
        user.accessToken = current->accessToken;
        user.siteId = current->serverId;
    }
    entry.user = user;
    return entry;
}

void SiteModel::restore(const SiteBackupData& entry)
{
    name = entry.remark.value_or(QString());
    serverUrl = entry.endpoint ? entry.endpoint->url() : QString();
    siteType = entry.type;
    // Unlike the name and address above, a missing user name leaves the old one in place.
    if (entry.user && entry.user->username)
        username = *entry.user->username;

    const std::optional<ORVXSiteModel> current = session();
    ORVXSiteModel updated;
    if (current) {
        // An edit must not lose what the sign-in stored: only what the entry carries changes.
        updated = *current;
        // The session is written again without the password an older text held: the
        // credential store keeps it.
        if (updated.user && updated.user->password) {
            // Has to come before the reset() below, which clears the very text passed here.
            keepLegacyPassword(id, *updated.user->password);
            updated.user->password.reset();
        }
        if (entry.user) {
            // Fields are merged one by one: an entry with a new access token but no user id
            // replaces the token and keeps the id.
            ORVXSiteUserModel user = updated.user.value_or(ORVXSiteUserModel{});
            if (entry.user->id)
                user.id = entry.user->id;
            if (entry.user->username)
                user.username = entry.user->username;
            updated.user = user;
            if (entry.user->accessToken)
                updated.accessToken = entry.user->accessToken;
            if (entry.user->siteId)
                updated.serverId = entry.user->siteId;
        }
        if (entry.endpoint)
            updated.server = endpointOf(serverUrl);
    } else {
        ORVXSiteUserModel user;
        if (entry.user) {
            user.id = entry.user->id;
            user.username = entry.user->username;
            updated.accessToken = entry.user->accessToken;
            updated.serverId = entry.user->siteId;
        }
        // Set even when the entry has no user, so a new session has a user object, if an empty
        // one.
        updated.user = user;
        updated.server = endpointOf(serverUrl);
    }
    // A record rebuilt from a backup entry has no session to take the type from, and a
    // session without one is not valid.
    if (!updated.type && (entry.type == QLatin1String("emby") || entry.type == QLatin1String("jellyfin")))
        updated.type = entry.type;
    data = jsonString(updated);
}

// Looks in the store first and writes only when nothing is found there, so a password already kept
// is not overwritten.
void keepLegacyPassword(const QString& siteId, const QString& password, std::function<void(bool)> done)
{
    if (siteId.isEmpty() || password.isEmpty()) {
        // With a site id but an empty password this reports true without asking the store; an
        // empty site id reports false, whatever the password.
        if (done)
            done(!siteId.isEmpty());
        return;
    }
    // The answer comes after this function has returned, so the lambda holds its own copies. It
    // refers to no SiteModel, so the record may be gone by then.
    CredentialStore::shared().getAsync(siteId, [siteId, password, done](std::optional<QString> kept) {
        if (kept) {
            if (done)
                done(true);
            return;
        }
        CredentialStore::shared().putAsync(siteId, password, done);
    });
}

} // namespace orvane
