/*
 * Turns a sign-in answer into the session the client keeps, and converts the answer to and from
 * JSON. model() copies what the record holds at the time of the call, so `server` has to be set,
 * and the user's picture address built, before it runs. Writing leaves out members that hold
 * nothing, and reading accepts an answer that lacks them.
 */
#include "model/ORVXEmbySiteModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

ORVXSiteModel ORVXEmbySiteModel::model() const
{
    ORVXSiteModel session;
    session.type = type;
    session.accessToken = accessToken;
    // Kept so that backups of the site carry the server's id.
    session.serverId = serverId;
    if (server)
        session.server = server->endpoint();

    ORVXSiteUserModel person;
    if (user) {
        person.id = user->ID;
        person.username = user->name;
        // The image is set only when buildImageWithUrl has run or the JSON carried an "image" key;
        // otherwise the avatar keeps its default.
        if (user->image)
            person.avatar = user->image->primary;
    }
    session.user = person;

    // An answer without an address gives a session without one, rather than a list
    // holding an empty address.
    if (session.server)
        session.endpoints = QList<ORVXEndpointModel>{*session.server};
    return session;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbySiteModel& answer)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Type", answer.type);
        writeIfSet(object, "AccessToken", answer.accessToken);
        writeIfSet(object, "ServerId", answer.serverId);
        writeIfSet(object, "User", answer.user, record<ORVXEmbyUserEntityModel>);
        writeIfSet(object, "Server", answer.server, record<ORVXEmbyEndpointModel>);
        writeIfSet(object, "Endpoints", answer.endpoints, recordList<ORVXSiteLineModel>);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbySiteModel& answer)
{
    expectObject(json, "sign-in answer");
    // Reading into a fresh record leaves `answer` as it was when a member's reader throws, and no
    // value from an earlier read survives.
    ORVXEmbySiteModel read;
    read.type = optionalMember(json, "Type", readText);
    read.accessToken = optionalMember(json, "AccessToken", readText);
    read.serverId = optionalMember(json, "ServerId", readText);
    read.user = optionalMember(json, "User", readRecord<ORVXEmbyUserEntityModel>);
    read.server = optionalMember(json, "Server", readRecord<ORVXEmbyEndpointModel>);
    read.endpoints = optionalMember(json, "Endpoints", readRecordList<ORVXSiteLineModel>);
    answer = std::move(read);
}

} // namespace orvane
