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
    using namespace modeljson;
    const auto stored = json.find("auth");
    if (stored == json.end() || stored->is_null())
        missingKey("auth");
    expectObject(*stored, "auth");
    auth = withSecretDefaults(*stored, {"access_token", "refresh_token"}).get<OneDriveAuth>();
}

void OneDrive::encode(Json& json, Secrets secrets) const
{
    json = Json::object();
    Json stored = auth;
    if (secrets == Secrets::omitted) {
        stored.erase("access_token");
        stored.erase("refresh_token");
    }
    json["auth"] = std::move(stored);
    Drive::encode(json, secrets);
}

Drive::Json OneDrive::secrets() const
{
    return Json{{"access_token", modeljson::text(auth.access_token)},
                {"refresh_token", modeljson::text(auth.refresh_token)}};
}

void OneDrive::setSecrets(const Json& secrets)
{
    if (const auto it = secrets.find("access_token"); it != secrets.end() && it->is_string())
        auth.access_token = modeljson::readText(*it, "access_token");
    if (const auto it = secrets.find("refresh_token"); it != secrets.end() && it->is_string())
        auth.refresh_token = modeljson::readText(*it, "refresh_token");
}

} // namespace orvane
