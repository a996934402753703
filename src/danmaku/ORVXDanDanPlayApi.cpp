#include "danmaku/ORVXDanDanPlayApi.h"

#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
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
    // Set decoded, an IPv6 zone's "]" or "@" would be written bare and end the host early.
    origin.setHost(base.host(QUrl::FullyEncoded), QUrl::StrictMode);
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

// An answer's status, body and refusal header, whatever the status; nothing when the transfer
// was stopped.
struct DanDanTransfer
{
    int status = 0;
    QByteArray body;
    QString errorHeader;
    // False when no answer came (status 0) or it broke off.
    bool complete = true;
};

// Aborts the reply from the reply's thread: a stop may be triggered on any thread, and the
// queued call is dropped when the reply is already gone.
void abortDanDanReply(QNetworkReply* reply)
{
    QMetaObject::invokeMethod(
        reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
}

// The session is held for as long as the reply needs it; `stop` and `closing` both end the
// request.
QCoro::Task<std::optional<DanDanTransfer>>
downloadDanDanAnswer(std::shared_ptr<QNetworkAccessManager> session, QNetworkRequest request,
                     net::ReplyLimits limits, std::stop_token stop, std::stop_token closing)
{
    if (stop.stop_requested() || closing.stop_requested())
        co_return std::nullopt;
    request.setTransferTimeout(transferTimeoutMs);
    net::boundDecompression(request, limits, net::ReplyGuard::Body::takenAsItArrives);
    std::unique_ptr<QNetworkReply> reply(session->get(request));
    net::ReplyGuard guard(reply.get(), limits, net::ReplyGuard::Body::takenAsItArrives);
    {
        const std::stop_callback onStop(stop, [raw = reply.get()] { abortDanDanReply(raw); });
        const std::stop_callback onClosing(closing, [raw = reply.get()] { abortDanDanReply(raw); });
        co_await net::finished(reply.get());
    }
    if (stop.stop_requested() || closing.stop_requested())
        co_return std::nullopt;
    const QNetworkReply::NetworkError error = reply->error();
    // Errors 201-299 and 401-499 stand for an HTTP status; the answer arrived.
    const bool answered =
        error == QNetworkReply::NoError ||
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    DanDanTransfer transfer;
    transfer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An answer cut off at its bound reads as one that broke off.
    transfer.complete = answered && guard.verdict() == net::ReplyGuard::Verdict::none;
    if (!transfer.complete)
        co_return transfer;
    transfer.body = guard.takeBody();
    transfer.errorHeader = QString::fromUtf8(reply->rawHeader("X-Error-Message"));
    co_return transfer;
}

template <typename Record>
QCoro::Task<DanDanReply<Record>>
getDanDanReply(std::shared_ptr<QNetworkAccessManager> session, std::optional<QUrl> url,
               QList<std::pair<QByteArray, QByteArray>> headers,
               DanDanReply<Record> (*read)(int, QByteArrayView, const QString&), net::ReplyLimits limits,
               std::stop_token stop, std::stop_token closing)
{
    if (!url)
        co_return DanDanReply<Record>{.failure = DanDanFailure::noService};
    QNetworkRequest request(*url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QCoro::Task<std::optional<DanDanTransfer>> downloading =
        downloadDanDanAnswer(std::move(session), request, limits, std::move(stop), std::move(closing));
    std::optional<DanDanTransfer> transfer = co_await std::move(downloading);
    if (!transfer)
        co_return DanDanReply<Record>{};
    if (!transfer->complete)
        co_return DanDanReply<Record>{.failure = transfer->status ? DanDanFailure::unreadable
                                                                  : DanDanFailure::noAnswer,
                                      .status = transfer->status};
    // A comment list runs to several megabytes.
    QFuture<DanDanReply<Record>> decoding = QtConcurrent::run(
        [read, status = transfer->status, bytes = std::move(transfer->body),
         header = std::move(transfer->errorHeader)] { return read(status, bytes, header); });
    DanDanReply<Record> reply = co_await decoding;
    co_return reply;
}

} // namespace

ORVXDanDanPlayApi::ORVXDanDanPlayApi()
    : session_(std::make_shared<QNetworkAccessManager>())
{}

ORVXDanDanPlayApi::~ORVXDanDanPlayApi()
{
    // The requests under way end; each keeps the session until its reply has finished.
    closing_.request_stop();
}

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

QCoro::Task<DanDanReply<DanDanSearchResult>> ORVXDanDanPlayApi::searchEpisodes(QString keyword,
                                                                               std::stop_token stop)
{
    const QString base = OtherSettings::shared().danmakuBaseAddress();
    return getDanDanReply<DanDanSearchResult>(session_, searchURL(base, keyword), {}, readSearchReply,
                                              answerLimits_, std::move(stop), closing_.get_token());
}

QCoro::Task<DanDanReply<DanDanCommentsResult>> ORVXDanDanPlayApi::fetchComments(QString episodeId,
                                                                                std::stop_token stop)
{
    const QString base = OtherSettings::shared().danmakuBaseAddress();
    return getDanDanReply<DanDanCommentsResult>(session_, commentsURL(base, episodeId),
                                                {{"Accept", "application/json"}}, readCommentsReply,
                                                answerLimits_, std::move(stop), closing_.get_token());
}

} // namespace orvane
