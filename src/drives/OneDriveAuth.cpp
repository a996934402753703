/*
 * Converts the token record to and from JSON and works out when a fresh token expires.
 */
#include "drives/OneDriveAuth.h"

#include "model/ModelJson.h"

#include <cmath>

namespace orvane {

qint64 OneDriveAuth::expiresAt(qint64 expiresIn, const Clock& now)
{
    // Milliseconds are kept as a fraction until the sum is made: a clock at 1000750 ms and a
    // lifetime of 3600 give 4600.75, stored as 4600.
    const double seconds = double(now().toMSecsSinceEpoch()) / 1000.0 + double(expiresIn);
    return static_cast<qint64>(std::trunc(seconds));
}

void to_json(nlohmann::ordered_json& json, const OneDriveAuth& auth)
{
    using modeljson::text;
    // An ordered object keeps its members in the order they are added, so the lines below fix the
    // order of the written text.
    json = nlohmann::ordered_json::object();
    json["refresh_token"] = text(auth.refresh_token);
    json["scope"] = text(auth.scope);
    json["ext_expires_in"] = auth.ext_expires_in;
    json["token_type"] = text(auth.token_type);
    json["expires_in"] = auth.expires_in;
    json["access_token"] = text(auth.access_token);
    json["expires_at"] = auth.expires_at;
}

void from_json(const nlohmann::ordered_json& json, OneDriveAuth& auth)
{
    using namespace modeljson;
    expectObject(json, "OneDriveAuth");
    // The new record is complete before it is assigned, so a reader that throws leaves `auth` as
    // it was.
    auth = OneDriveAuth{
        .refresh_token = requiredMember(json, "refresh_token", readText),
        .scope = requiredMember(json, "scope", readText),
        .ext_expires_in = requiredMember(json, "ext_expires_in", readInt64),
        .token_type = requiredMember(json, "token_type", readText),
        .expires_in = requiredMember(json, "expires_in", readInt64),
        .access_token = requiredMember(json, "access_token", readText),
        .expires_at = requiredMember(json, "expires_at", readInt64),
    };
}

} // namespace orvane
