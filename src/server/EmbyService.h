#pragma once

#include "server/ServerApiClient.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane {

// Makes the endpoint client of one Emby facade: an executor on the shared HTTP session,
// bound to the server's address, that logs each request and answer and stamps each request
// with the Emby identification headers.
class EmbyService
{
public:
    EmbyService() = delete;

    // Requests go below baseAddress(url). A token holding CR, LF or '"' is treated as no
    // token: it cannot travel in a header. Does no network work.
    static std::unique_ptr<EmbyApiDef::IEmbyApi>
    createClient(const QString& url, const std::optional<QString>& uid, const std::optional<QString>& token);

    // Where an Emby server's routes are: the address less one final "/", with "/emby" added
    // unless the typed address already ends with it (any letter case, with or without a final
    // "/"). Pictures and streams go below the same address.
    static QString baseAddress(const QString& url);

    // The value of "X-Emby-Authorization": the Emby scheme with UserId (when known), Client,
    // Device, DeviceId, Version and Token (when signed in), each value in double quotes.
    static QString authorization(const std::optional<QString>& userId, const QString& device,
                                 const QString& deviceId, const QString& version,
                                 const std::optional<QString>& token);
};

namespace serverclient {

// The address the executor puts in front of every path: one final "/" removed.
QString baseAddress(const QString& url);
// The token as it may travel in a header: nothing when it holds CR, LF or '"'.
std::optional<QString> headerSafeToken(const std::optional<QString>& token);
// The application version sent to servers: the build's version, or "1.0" without one.
QString clientVersion();
// The name servers list this device under: the machine's pretty host name, else its host
// name, else "Orvane"; read once per process.
QString deviceName();
// The same from the text of /etc/machine-info and the host name. Characters that would end
// a quoted header value or the header itself (quotes, backslashes, control characters) are
// dropped, the rest kept.
QString deviceNameFrom(const QString& machineInfo, const QString& hostName);

} // namespace serverclient

} // namespace orvane
