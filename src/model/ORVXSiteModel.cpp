/*
 * Decides whether a media-server session is complete and whether two sessions are the same, and
 * converts sessions to and from JSON. Reading does not call isValid, so a stored session with
 * missing members still loads and callers must check it themselves.
 */
#include "model/ORVXSiteModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

bool ORVXSiteModel::isValid() const
{
    // An unset optional compares unequal to both names, so a missing type fails here as well.
    if (type != QLatin1String("emby") && type != QLatin1String("jellyfin"))
        return false;
    // Only the presence of the id is tested; an empty id text passes.
    if (!user || !user->id)
        return false;
    if (!accessToken)
        return false;
    return server.has_value();
}

bool ORVXSiteModel::isEqual(const ORVXSiteModel& other) const
{
    // Both addresses are checked before either is dereferenced. Type, token and server id play no
    // part, so a session renewed with another token still equals the old one.
    if (!server || !other.server || !server->isEqual(*other.server))
        return false;
    if (!user || !other.user)
        return false;
    return user->isEqual(*other.user);
}

void to_json(nlohmann::ordered_json& json, const ORVXSiteModel& session)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "type", session.type);
        writeIfSet(object, "accessToken", session.accessToken);
        writeIfSet(object, "serverId", session.serverId);
        writeIfSet(object, "user", session.user, record<ORVXSiteUserModel>);
        writeIfSet(object, "server", session.server, record<ORVXEndpointModel>);
        writeIfSet(object, "endpoints", session.endpoints, recordList<ORVXEndpointModel>);
        writeIfSet(object, "serverVersion", session.serverVersion);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXSiteModel& session)
{
    expectObject(json, "session");
    ORVXSiteModel read;
    read.type = optionalMember(json, "type", readText);
    read.accessToken = optionalMember(json, "accessToken", readText);
    read.serverId = optionalMember(json, "serverId", readText);
    read.user = optionalMember(json, "user", readRecord<ORVXSiteUserModel>);
    read.server = optionalMember(json, "server", readRecord<ORVXEndpointModel>);
    read.endpoints = optionalMember(json, "endpoints", readRecordList<ORVXEndpointModel>);
    read.serverVersion = optionalMember(json, "serverVersion", readText);
    session = std::move(read);
}

} // namespace orvane
