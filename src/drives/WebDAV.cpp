/*
 * Reads and writes the record of a WebDAV share, with the password as its one secret. encode()
 * writes it on request, while secrets() and setSecrets() move it separately.
 */
#include "drives/WebDAV.h"

#include "model/ModelJson.h"

namespace orvane {

WebDAV::WebDAV(QString serverUrl, QString username, QString password)
    : Drive(QStringLiteral("webdav"))
    , serverUrl(std::move(serverUrl))
    , username(std::move(username))
    , password(std::move(password))
{}

WebDAV::WebDAV(const Json& json)
    : Drive(json)
{
    using namespace modeljson;
    // Just the password gets a default; a record without an address or user name still fails to
    // read.
    const Json object = withSecretDefaults(json, {"password"});
    serverUrl = requiredMember(object, "serverUrl", readText);
    username = requiredMember(object, "username", readText);
    password = requiredMember(object, "password", readText);
}

void WebDAV::encode(Json& json, Secrets secrets) const
{
    json = Json::object();
    json["serverUrl"] = modeljson::text(serverUrl);
    json["username"] = modeljson::text(username);
    if (secrets == Secrets::included)
        json["password"] = modeljson::text(password);
    // Comes after the object is reset above, which would wipe out whatever the base had written.
    Drive::encode(json, secrets);
}

Drive::Json WebDAV::secrets() const
{
    return Json{{"password", modeljson::text(password)}};
}

void WebDAV::setSecrets(const Json& secrets)
{
    takeTexts(secrets, {{"password", &password}});
}

} // namespace orvane
