/*
 * Builds the console lines for the server calls and wraps the answer line in an interceptor, which
 * logs the status and size of a response as its bytes pass through.
 */
#include "server/ServerRequestLog.h"

#include "core/platform/Log.h"

namespace orvane::serverlog {

QString embyPrefix()
{
    return QStringLiteral("🔵 [QtNetwork] ");
}

QString jellyfinPrefix()
{
    return QStringLiteral("🟣 [Jellyfin] ");
}

QString requestLine(const QString& prefix, const HttpRequest& request)
{
    // A request with no method set is logged as GET.
    const QString method =
        request.method.isEmpty() ? QStringLiteral("GET") : QString::fromLatin1(request.method);
    const QString address = request.url.isEmpty() ? QString() : log::redactUrl(request.url);
    return prefix + QStringLiteral("发送请求: ") + method + QLatin1Char(' ') + address;
}

QString responseLine(const QString& prefix, int statusCode, qsizetype byteCount)
{
    return prefix + QStringLiteral("收到响应: %1 (%2 bytes)").arg(statusCode).arg(byteCount);
}

ResponseInterceptor logResponse(QString prefix)
{
    // The prefix lives in the closure, not in the coroutine's frame. The body has no co_await; one
    // added before the prefix is read would need the closure to outlive the suspension.
    return [prefix = std::move(prefix)](QByteArray bytes, const HttpResponse& response,
                                        const InvocationContext&) -> QCoro::Task<QByteArray> {
        log::write(responseLine(prefix, response.statusCode, bytes.size()));
        co_return bytes;
    };
}

} // namespace orvane::serverlog
