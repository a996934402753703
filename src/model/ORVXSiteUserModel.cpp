/*
 * Converts the user of a session to and from JSON. The two directions differ on purpose: the
 * password is read but not written.
 */
#include "model/ORVXSiteUserModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXSiteUserModel& user)
{
    // Because the password is left out, a record that still has one loses it on its next write.
    // Code that needs it must take it from the user just read, before storing the user again.
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "id", user.id);
        writeIfSet(object, "username", user.username);
        writeIfSet(object, "siteId", user.siteId);
        writeIfSet(object, "accessToken", user.accessToken);
        writeIfSet(object, "avatar", user.avatar);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXSiteUserModel& user)
{
    expectObject(json, "user");
    ORVXSiteUserModel read;
    read.id = optionalMember(json, "id", readText);
    read.username = optionalMember(json, "username", readText);
    read.password = optionalMember(json, "password", readText);
    read.siteId = optionalMember(json, "siteId", readText);
    read.accessToken = optionalMember(json, "accessToken", readText);
    read.avatar = optionalMember(json, "avatar", readText);
    user = std::move(read);
}

} // namespace orvane
