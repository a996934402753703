#pragma once

#include "model/ORVXEndpointModel.h"
#include "model/ORVXSiteUserModel.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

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
    // The server's version as it gave it at sign-in ("10.9.0"); sessions stored before it was
    // kept have none, which counts as a current server.
    std::optional<QString> serverVersion;

    // A known server kind, a user with an id, a token (the empty text counts) and an address.
    bool isValid() const;
    // Sessions are the same when they reach the same address as the same user. A session
    // without address or user equals none, itself included, which is why this is not ==.
    bool isEqual(const ORVXSiteModel& other) const;
};

void to_json(nlohmann::ordered_json& json, const ORVXSiteModel& session);
void from_json(const nlohmann::ordered_json& json, ORVXSiteModel& session);

} // namespace orvane
