#pragma once

#include "model/ORVXEndpointModel.h"
#include "model/ORVXSiteUserModel.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace orvane {

// One signed-in media-server session, stored as JSON text in the site record.
struct ORVXSiteModel
{
    // "emby" or "jellyfin".
    std::optional<QString> type;
    std::optional<QString> accessToken;
    std::optional<QString> serverId;
    std::optional<ORVXSiteUserModel> user;
    // The address in use.
    std::optional<ORVXEndpointModel> server;
    // All addresses of the server, the one in use among them.
    std::optional<QList<ORVXEndpointModel>> endpoints;

    // A known server kind, a user with an id, a token (the empty text counts) and an address.
    bool isValid() const;
    // Sessions are the same when they reach the same address as the same user. A session
    // without address or user equals none, itself included, which is why this is not ==.
    bool isEqual(const ORVXSiteModel& other) const;
};

void to_json(nlohmann::ordered_json& json, const ORVXSiteModel& session);
void from_json(const nlohmann::ordered_json& json, ORVXSiteModel& session);

// Sessions written by earlier versions carried the user's password in their JSON. This
// hands such a password to `store` (anything with get(key) -> std::optional<QString> and
// put(key, secret)) under the site's id and clears it from the session. A password the
// store already holds for the site is the newer one and is kept. Answers true when the
// session changed, so the caller writes it back, now without the password; false when
// there was nothing to move or the store refused it (the stored text then keeps it).
template <typename SecretStore>
bool moveLegacyPassword(ORVXSiteModel& session, const QString& siteId, SecretStore& store)
{
    if (siteId.isEmpty() || !session.user || !session.user->password)
        return false;
    const QString password = *session.user->password;
    if (!password.isEmpty() && !store.get(siteId)) {
        if constexpr (std::is_convertible_v<decltype(store.put(siteId, password)), bool>) {
            if (!store.put(siteId, password))
                return false;
        } else {
            store.put(siteId, password);
        }
    }
    session.user->password.reset();
    return true;
}

} // namespace orvane
