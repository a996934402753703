/*
 * Turns an Alist drive record into JSON and back. The four sign-in fields travel together under
 * "auth"; password and token can also be left out of that object and carried apart, through
 * secrets() and setSecrets().
 */
#include "drives/ORVXAlistDrive.h"

#include "model/ModelJson.h"

namespace orvane {

void to_json(nlohmann::ordered_json& json, const ORVXAlistDriveAuth& auth)
{
    using modeljson::text;
    json = nlohmann::ordered_json::object();
    json["server"] = text(auth.server);
    json["username"] = text(auth.username);
    json["password"] = text(auth.password);
    json["token"] = text(auth.token);
}

void from_json(const nlohmann::ordered_json& json, ORVXAlistDriveAuth& auth)
{
    using namespace modeljson;
    expectObject(json, "ORVXAlistDriveAuth");
    auth = ORVXAlistDriveAuth{
        .server = requiredMember(json, "server", readText),
        .username = requiredMember(json, "username", readText),
        .password = requiredMember(json, "password", readText),
        .token = requiredMember(json, "token", readText),
    };
}

ORVXAlistDrive::ORVXAlistDrive(ORVXAlistDriveAuth auth)
    : Drive(QStringLiteral("alist"))
    , auth(std::move(auth))
{}

ORVXAlistDrive::ORVXAlistDrive(const Json& json)
    : Drive(json)
{
    // The defaults go in before get(), because from_json() reads all four members as required and
    // a record stored without its secrets has two of them.
    auth = withSecretDefaults(authObject(json), {"password", "token"}).get<ORVXAlistDriveAuth>();
}

void ORVXAlistDrive::encode(Json& json, Secrets secrets) const
{
    // This assignment replaces whatever json held, so it has to come before the base class adds
    // its own members.
    json = Json::object();
    json["auth"] = secrets == Secrets::omitted ? without(auth, {"password", "token"}) : Json(auth);
    Drive::encode(json, secrets);
}

Drive::Json ORVXAlistDrive::secrets() const
{
    return Json{{"password", modeljson::text(auth.password)}, {"token", modeljson::text(auth.token)}};
}

void ORVXAlistDrive::setSecrets(const Json& secrets)
{
    takeTexts(secrets, {{"password", &auth.password}, {"token", &auth.token}});
}

} // namespace orvane
