#include "danmaku/ORVXDanDanPlayApi.h"

#include "core/net/NetworkReplies.h"
#include "settings/OtherSettings.h"

#include <QCoro/QCoroFuture>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace orvane {

namespace {

// A stalled transfer ends after this long without data.
constexpr int transferTimeoutMs = 30'000;

bool isLoopbackHost(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// "scheme://host[:port]" of the configured service, percent-encoded; nothing for any other
// kind of address. Plain http would carry the viewer's searches in the clear.
std::optional<QByteArray> serviceOrigin(const QString& baseAddress)
{
    const QUrl base(baseAddress.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return std::nullopt;
    const QString scheme = base.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(base.host())))
        return std::nullopt;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(base.host());
    origin.setPort(base.port());
    return origin.toEncoded();
}

std::optional<QUrl> buildURL(const QString& baseAddress, const QByteArray& pathAndQuery)
{
    const std::optional<QByteArray> origin = serviceOrigin(baseAddress);
    if (!origin)
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded(*origin + pathAndQuery, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The body of a GET, whatever its status; nothing when the transfer itself failed.
QCoro::Task<std::optional<QByteArray>> download(QNetworkRequest request)
{
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkAccessManager session;
    std::unique_ptr<QNetworkReply> reply(session.get(request));
    co_await net::finished(reply.get());
    const QNetworkReply::NetworkError error = reply->error();
    // Errors 201-299 and 401-499 stand for an HTTP status; the answer arrived.
    const bool answered =
        error == QNetworkReply::NoError ||
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    if (!answered)
        co_return std::nullopt;
    co_return reply->readAll();
}

template <typename Record>
QCoro::Task<std::optional<Record>> get(std::optional<QUrl> url,
                                       QList<std::pair<QByteArray, QByteArray>> headers)
{
    if (!url)
        co_return std::nullopt;
    QNetworkRequest request(*url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QCoro::Task<std::optional<QByteArray>> downloading = download(request);
    std::optional<QByteArray> body = co_await std::move(downloading);
    if (!body)
        co_return std::nullopt;
    // A comment list runs to several megabytes.
    QFuture<std::optional<Record>> decoding =
        QtConcurrent::run([bytes = std::move(*body)] { return Record::decode(bytes); });
    co_return co_await decoding;
}

} // namespace

std::optional<QUrl> ORVXDanDanPlayApi::searchURL(const QString& baseAddress, const QString& keyword)
{
    // Everything but the unreserved characters is encoded, "&", "=", "+" and "#" included: a
    // bare "+" would read as a blank.
    return buildURL(baseAddress, "/api/v2/search/episodes?anime=" + QUrl::toPercentEncoding(keyword));
}

std::optional<QUrl> ORVXDanDanPlayApi::commentsURL(const QString& baseAddress, const QString& episodeId)
{
    if (episodeId == QLatin1String(".") || episodeId == QLatin1String(".."))
        return std::nullopt;
    return buildURL(baseAddress, "/api/v2/comment/" + QUrl::toPercentEncoding(episodeId));
}

QCoro::Task<std::optional<DanDanSearchResult>> ORVXDanDanPlayApi::searchEpisodes(QString keyword)
{
    const QString base = OtherSettings::shared().danmakuBaseAddress();
    return get<DanDanSearchResult>(searchURL(base, keyword), {});
}

QCoro::Task<std::optional<DanDanCommentsResult>> ORVXDanDanPlayApi::fetchComments(QString episodeId)
{
    const QString base = OtherSettings::shared().danmakuBaseAddress();
    return get<DanDanCommentsResult>(commentsURL(base, episodeId), {{"Accept", "application/json"}});
}

} // namespace orvane
