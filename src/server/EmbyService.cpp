/*
 * Builds the Emby endpoint client and holds the helpers it shares with the Jellyfin service.
 * createClient checks the token and user id, composes the authorization value once, and hangs a
 * request interceptor and two response interceptors on an executor that the client then takes
 * over. The serverclient functions supply the version, the device name and the header checks. The
 * device name is worked out once per process, while the version is asked for at each call.
 */
#include "server/EmbyService.h"

#include "core/platform/Log.h"
#include "core/platform/ORVDeviceModule.h"
#include "model/ServerImageAddress.h"
#include "restiva/DefaultSession.h"
#include "restiva/ResponseValidation.h"
#include "restiva/TransportExecutor.h"
#include "server/ServerRequestLog.h"

#include <QFile>
#include <QSysInfo>

namespace orvane {

namespace serverclient {

QString baseAddress(const QString& url)
{
    return url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
}

// Refuses the whole value where headerSafe would drop characters, because a shortened token would
// be a different token. An empty text passes through as a present token.
std::optional<QString> headerSafeToken(const std::optional<QString>& token)
{
    if (token && (token->contains(QLatin1Char('\r')) || token->contains(QLatin1Char('\n')) ||
                  token->contains(QLatin1Char('"'))))
        return std::nullopt;
    return token;
}

QString clientVersion()
{
    const QString version = ORVDeviceModule::getAppVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

namespace {

// Other_Control covers CR, LF and tab among others. For example, `My "TV"` becomes `My TV`. The
// result may be empty, which deviceNameFrom checks for.
QString headerSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        safe.append(c);
    }
    // Trimming comes after the filter, so blanks laid bare by a dropped character go too, and a
    // name of blanks alone counts as empty.
    return safe.trimmed();
}

// The value of PRETTY_HOSTNAME, unquoted; the empty text without one.
QString prettyHostName(const QString& machineInfo)
{
    for (const QString& line : machineInfo.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // The key must start the trimmed line, so a line commented out with "#" does not match.
        // The first match decides, even when its value is empty.
        if (!trimmed.startsWith(QLatin1String("PRETTY_HOSTNAME=")))
            continue;
        QString value = trimmed.mid(int(qstrlen("PRETTY_HOSTNAME=")));
        // Only a matching pair is removed, and the size check keeps a lone quote from serving as
        // both ends. `"Living Room"` has 13 characters, so mid(1, 11) gives `Living Room`.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QString deviceNameFrom(const QString& machineInfo, const QString& hostName)
{
    // Each candidate is judged after cleaning, so a pretty name made only of quotes falls through
    // to the host name.
    for (const QString& candidate : {prettyHostName(machineInfo), hostName}) {
        const QString safe = headerSafe(candidate);
        if (!safe.isEmpty())
            return safe;
    }
    return QStringLiteral("Orvane");
}

QString deviceName()
{
    // The static's initializer runs once, even with several threads calling, so a renamed machine
    // shows its new name only after a restart.
    static const QString name = [] {
        QFile file(QStringLiteral("/etc/machine-info"));
        // A file that cannot be opened counts as empty text, which leads to the host name. The
        // read is capped at 64 KiB.
        const QString machineInfo =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(64 * 1024)) : QString();
        return deviceNameFrom(machineInfo, QSysInfo::machineHostName());
    }();
    return name;
}

} // namespace serverclient

// Quotes the values as given without escaping, so callers must clean them first. An empty user id
// is left out, but an empty token that is present is still written.
QString EmbyService::authorization(const std::optional<QString>& userId, const QString& device,
                                   const QString& deviceId, const QString& version,
                                   const std::optional<QString>& token)
{
    QString value = QStringLiteral("Emby ");
    if (userId && !userId->isEmpty())
        value += QStringLiteral("UserId=\"%1\", ").arg(*userId);
    // The three-argument arg() substitutes in one pass, so a "%2" inside the device name stays
    // text. Chained arg() calls would take it for a placeholder.
    value += QStringLiteral("Client=\"Orvane\", Device=\"%1\", DeviceId=\"%2\", Version=\"%3\"")
                 .arg(device, deviceId, version);
    if (token)
        value += QStringLiteral(", Token=\"%1\"").arg(*token);
    return value;
}

QString EmbyService::baseAddress(const QString& url)
{
    return serverimage::root(url, serverimage::kEmbyPrefix);
}

std::unique_ptr<EmbyApiDef::IEmbyApi> EmbyService::createClient(const QString& url,
                                                                const std::optional<QString>& uid,
                                                                const std::optional<QString>& token)
{
    // Inside this class the unqualified name is EmbyService::baseAddress, which adds the "/emby"
    // prefix, not the serverclient function that only drops a slash.
    auto executor = std::make_shared<TransportExecutor>(baseAddress(url), defaultSession());
    const std::optional<QString> safeToken = serverclient::headerSafeToken(token);
    // A user id that could break out of its quotes is left out like such a token.
    const std::optional<QString> safeUser = serverclient::headerSafeToken(uid);
    const QString authorizationHeader =
        authorization(safeUser, serverclient::deviceName(), ORVDeviceModule::getDeviceId(),
                      serverclient::clientVersion(), safeToken);
    // Captures copies because the interceptor runs after createClient has returned. A new token or
    // user therefore needs a new client.
    executor->addRequestInterceptor([token = safeToken, authorizationHeader](
                                        HttpRequest& request, const InvocationContext&) -> QCoro::Task<void> {
        // The line is made before the headers below are added; placed later, it would be handed a
        // request that already carries the token.
        log::write(serverlog::requestLine(serverlog::embyPrefix(), request));
        if (token)
            request.headers.add(QStringLiteral("X-Emby-Token"), *token);
        request.headers.add(QStringLiteral("X-Emby-Client"), QStringLiteral("Orvane"));
        request.headers.add(QStringLiteral("X-Emby-Device-Name"), serverclient::deviceName());
        // One id per installation, so the server tells this device's sessions from others'.
        request.headers.add(QStringLiteral("X-Emby-Device-Id"), ORVDeviceModule::getDeviceId());
        request.headers.add(QStringLiteral("X-Emby-Client-Version"), serverclient::clientVersion());
        request.headers.add(QStringLiteral("X-Emby-Authorization"), authorizationHeader);
        co_return;
    });
    executor->addResponseInterceptor(serverlog::logResponse(serverlog::embyPrefix()));
    executor->addResponseInterceptor(acceptSuccessfulStatus());
    return std::make_unique<EmbyApiDef::EmbyApiClient>(std::move(executor));
}

} // namespace orvane
