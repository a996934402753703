/*
 * Reads and writes the record of a OneDrive account so that its two tokens can travel apart from
 * the rest. encode() leaves them out on request, secrets() gives them alone and setSecrets() puts
 * them back.
 */
#include "drives/OneDrive.h"

#include "model/ModelJson.h"

namespace orvane {

OneDrive::OneDrive(OneDriveAuth auth)
    : Drive(QStringLiteral("onedrive"))
    , auth(std::move(auth))
{}

OneDrive::OneDrive(const Json& json)
    : Drive(json)
{
    // Defaults go in first, because reading a OneDriveAuth requires both tokens.
    auth = withSecretDefaults(authObject(json), {"access_token", "refresh_token"}).get<OneDriveAuth>();
}

void OneDrive::encode(Json& json, Secrets secrets) const
{
    json = Json::object();
    json["auth"] =
        secrets == Secrets::omitted ? without(auth, {"access_token", "refresh_token"}) : Json(auth);
    Drive::encode(json, secrets);
}

Drive::Json OneDrive::secrets() const
{
    return Json{{"access_token", modeljson::text(auth.access_token)},
                {"refresh_token", modeljson::text(auth.refresh_token)}};
}

void OneDrive::setSecrets(const Json& secrets)
{
    takeTexts(secrets, {{"access_token", &auth.access_token}, {"refresh_token", &auth.refresh_token}});
}

} // namespace orvane
