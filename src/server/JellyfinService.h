#pragma once

#include "server/ServerApiClient.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class UserDefaults;

// Makes the endpoint client of one Jellyfin facade: an executor on the shared HTTP session,
// bound to the server's address, that logs each request and answer and adds the one
// "authorization" header of the MediaBrowser scheme.
class JellyfinService
{
public:
    JellyfinService() = delete;

    // `url` loses one final "/"; `uid` is not used. A token holding CR, LF or '"' is treated
    // as no token: it would break out of its quoted pair. The routes are those of a server of
    // `serverVersion` (ServerApiOperations::jellyfinFor). Does no network work.
    static std::unique_ptr<JellyfinApiDef::IJellyfinApi>
    createClient(const QString& url, const std::optional<QString>& uid, const std::optional<QString>& token,
                 const std::optional<QString>& serverVersion = std::nullopt);

    // The DeviceId pair's value: Base64 of "Orvane/" + version + "|" + the time of this
    // installation's first run (seconds since 1970, written with a fraction). The time is
    // taken once and kept under firstRunKey, so that every request of an installation
    // names the same device.
    static QString deviceId(UserDefaults& preferences);
    // The whole header value; the Token pair only when `token` is present (also when empty).
    static QString authorization(const QString& device, const QString& deviceId, const QString& version,
                                 const std::optional<QString>& token);
    // The device name as it must travel for the server to read it back unchanged: the server
    // URL-decodes header values, so "%" and "+" are percent-encoded (nothing else).
    static QString headerDeviceName(const QString& name);
    // Seconds as the shortest decimal that reads back as the same double, always with a point.
    static QString secondsText(double seconds);

    static constexpr char firstRunKey[] = "app.jellyfin.first-run";
};

} // namespace orvane
