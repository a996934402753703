/*
 * Builds the Jellyfin endpoint client, whose requests identify themselves through one header
 * value. createClient composes that value once from the encoded device name, the stored first-run
 * time, the version and the checked token, and an interceptor adds it to each request. The
 * first-run time lives in the preferences, so the first call on a new installation also writes to
 * them.
 */
#include "server/JellyfinService.h"

#include "core/platform/Log.h"
#include "core/platform/ORVDeviceModule.h"
#include "core/storage/UserDefaults.h"
#include "restiva/DefaultSession.h"
#include "restiva/ResponseValidation.h"
#include "restiva/TransportExecutor.h"
#include "server/EmbyService.h"
#include "server/ServerRequestLog.h"

#include <QDateTime>

#include <charconv>
#include <mutex>

namespace orvane {

QString JellyfinService::secondsText(double seconds)
{
    // Enough for any present-day time. A value such as 1e100 needs 101 digits in fixed notation,
    // so to_chars reports an error and the result is "0.0".
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    if (error != std::errc())
        return QStringLiteral("0.0");
    // to_chars writes no terminating zero, so the length must come from `end`. A whole number such
    // as 1700000000 has no point yet and becomes "1700000000.0"; 1700000000.25 stays as it is.
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString JellyfinService::deviceId(UserDefaults& preferences)
{
    // Two facades made at once on a first run must not store two different times.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::optional<double> firstRun = preferences.doubleValue(QString::fromLatin1(firstRunKey));
    if (!firstRun) {
        // Dividing by 1000.0 keeps the milliseconds: 1700000000123 becomes 1700000000.123.
        firstRun = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        preferences.setValue(QString::fromLatin1(firstRunKey), *firstRun);
    }
    // Version "1.0" and time 1700000000.5 give "Orvane/1.0|1700000000.5" before encoding. Base64
    // text holds no quotes, so it fits the quoted pair.
    const QString plain =
        QStringLiteral("Orvane/") + serverclient::clientVersion() + QLatin1Char('|') + secondsText(*firstRun);
    return QString::fromLatin1(plain.toUtf8().toBase64());
}

QString JellyfinService::headerDeviceName(const QString& name)
{
    // For example, "A+B 50%" becomes "A+B 50%25" and then "A%2BB 50%25".
    QString encoded = name;
    // "%" first, so that the "%" of "%2B" is not encoded again.
    encoded.replace(QLatin1Char('%'), QLatin1String("%25"));
    encoded.replace(QLatin1Char('+'), QLatin1String("%2B"));
    return encoded;
}

QString JellyfinService::authorization(const QString& device, const QString& deviceId, const QString& version,
                                       const std::optional<QString>& token)
{
    // One arg() call with three values matters here: the encoded device name may hold "%25", which
    // a following arg() would read as a placeholder.
    QString value =
        QStringLiteral("MediaBrowser Client=\"Orvane\", Device=\"%1\", DeviceId=\"%2\", Version=\"%3\"")
            .arg(device, deviceId, version);
    if (token)
        value += QStringLiteral(", Token=\"%1\"").arg(*token);
    return value;
}

std::unique_ptr<JellyfinApiDef::IJellyfinApi>
JellyfinService::createClient(const QString& url, const std::optional<QString>& /*uid*/,
                              const std::optional<QString>& token,
                              const std::optional<QString>& serverVersion)
{
    auto executor = std::make_shared<TransportExecutor>(serverclient::baseAddress(url), defaultSession());
    const QString header =
        authorization(headerDeviceName(serverclient::deviceName()), deviceId(UserDefaults::standard()),
                      serverclient::clientVersion(), serverclient::headerSafeToken(token));
    executor->addRequestInterceptor(
        [header](HttpRequest& request, const InvocationContext&) -> QCoro::Task<void> {
            log::write(serverlog::requestLine(serverlog::jellyfinPrefix(), request));
            request.headers.add(QStringLiteral("authorization"), header);
            co_return;
        });
    executor->addResponseInterceptor(serverlog::logResponse(serverlog::jellyfinPrefix()));
    executor->addResponseInterceptor(acceptSuccessfulStatus());
    // The version picks the routes at construction, so a server that reports another version later
    // needs a new client.
    return std::make_unique<JellyfinApiDef::JellyfinApiClient>(
        std::move(executor), ServerApiOperations::jellyfinFor(serverVersion));
}

} // namespace orvane
