#include "server/EmbyService.h"

#include "core/platform/Log.h"
#include "core/platform/ORVDeviceModule.h"
#include "restiva/DefaultSession.h"
#include "restiva/ResponseValidation.h"
#include "restiva/TransportExecutor.h"
#include "server/ServerRequestLog.h"

namespace orvane {

namespace serverclient {

QString baseAddress(const QString& url)
{
    return url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
}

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

} // namespace serverclient

std::unique_ptr<EmbyApiDef::IEmbyApi> EmbyService::createClient(const QString& url,
                                                                const std::optional<QString>& /*uid*/,
                                                                const std::optional<QString>& token)
{
    auto executor = std::make_shared<TransportExecutor>(serverclient::baseAddress(url), defaultSession());
    executor->addRequestInterceptor([token = serverclient::headerSafeToken(token)](
                                        HttpRequest& request, const InvocationContext&) -> QCoro::Task<void> {
        log::write(serverlog::requestLine(serverlog::embyPrefix(), request));
        if (token)
            request.headers.add(QStringLiteral("X-Emby-Token"), *token);
        request.headers.add(QStringLiteral("X-Emby-Client"), QStringLiteral("Orvane"));
        request.headers.add(QStringLiteral("X-Emby-Device-Name"), ORVDeviceModule::getDeviceModel());
        // One id per installation, so the server tells this device's sessions from others'.
        request.headers.add(QStringLiteral("X-Emby-Device-Id"), ORVDeviceModule::getDeviceId());
        request.headers.add(QStringLiteral("X-Emby-Client-Version"), serverclient::clientVersion());
        co_return;
    });
    executor->addResponseInterceptor(serverlog::logResponse(serverlog::embyPrefix()));
    executor->addResponseInterceptor(acceptSuccessfulStatus());
    return std::make_unique<EmbyApiDef::EmbyApiClient>(std::move(executor));
}

} // namespace orvane
