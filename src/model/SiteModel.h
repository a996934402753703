#pragma once

#include "core/database/PersistentModel.h"
#include "model/ORVXSiteModel.h"
#include "model/SiteBackupData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// One configured server or drive the viewer signed in to, kept as a row of the shared store.
// Written only through SiteManager; the site editor changes one through backupData() and
// restore().
class SiteModel final : public PersistentRecord<SiteModel>
{
public:
    // Stored as its raw text in `siteType`. Only Emby and Jellyfin sites get a server facade.
    enum class SiteType
    {
        emby,
        jellyfin,
        plex,
        alist,
        webdav,
        onedrive,
        cloud189,
    };
    static QList<SiteType> allSiteTypes();
    static QString rawValue(SiteType type);
    // Exact, case-sensitive match of a raw value.
    static std::optional<SiteType> siteTypeFromRawValue(const QString& rawValue);

    // What the designated initialiser takes; fields left out get their defaults.
    struct Init
    {
        std::optional<QString> id; // a new UUID text when left out
        QString name;
        QString serverUrl;
        QString username;
        std::optional<QString> data;
        std::optional<QDateTime> createdAt; // now when left out
        bool isEnabled = true;
        std::optional<QString> siteType;
        std::optional<QString> avatar;
    };

    // The declared defaults: a new UUID id, empty texts, enabled, no creation date.
    SiteModel();
    explicit SiteModel(const Init& init);

    static const StoreTable& table();
    QVariantList columnValues() const override;

    // `siteType` as a SiteType; nothing when it holds none or an unknown text.
    std::optional<SiteType> siteKind() const;
    // The session held in `data`; nothing when there is none or it does not decode (logged
    // without the text).
    std::optional<ORVXSiteModel> session() const;

    SiteBackupData backupData() const;
    // Takes name, address, type, user name and session from a backup entry. A record that
    // already holds a session keeps what the entry does not carry (its server kind, address
    // list and the user's picture); otherwise a new session is made from the entry, with the
    // entry's type when it is "emby" or "jellyfin". A password an older session text still
    // holds goes to the credential store (keepLegacyPassword). Not saved.
    void restore(const SiteBackupData& entry);

    QString id;
    QString name;
    QString serverUrl;
    QString username;
    // The session as JSON text; it holds the access token, so it is never logged.
    std::optional<QString> data;
    std::optional<QDateTime> createdAt;
    bool isEnabled = true;
    std::optional<QString> siteType;
    std::optional<QString> avatar;

protected:
    void setColumnValues(const QVariantList& values, ModelContext& context) override;
};

// Hands a password that an older session text held to the credential store under the site id,
// unless the store already holds one for the site (that one is newer). `done` hears whether
// the store holds a password for the site afterwards: at once for an empty password (nothing
// to keep) or site id (nowhere to keep it), otherwise from the event loop.
void keepLegacyPassword(const QString& siteId, const QString& password,
                        std::function<void(bool held)> done = {});

} // namespace orvane
