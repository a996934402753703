#include "drives/DriveHttp.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace orvane {

namespace {

// Errors that only name the HTTP status of an answer that did arrive.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return error == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

} // namespace

QCoro::Task<DriveHttpAnswer> sendDriveRequest(QNetworkAccessManager& manager, QNetworkRequest request,
                                              QByteArray verb, QByteArray body, DriveHttpLimits limits,
                                              QNetworkRequest::RedirectPolicy redirects)
{
    request.setTransferTimeout(int(limits.idle.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects);
    QNetworkReply* reply =
        verb == "GET" ? manager.get(request) : manager.sendCustomRequest(request, verb, body);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    struct Progress
    {
        QByteArray body;
        bool tooLong = false;
        bool tooSlow = false;
    };
    auto progress = std::make_shared<Progress>();
    const qint64 maxBody = limits.maxBody;
    const auto take = [reply, progress, maxBody] {
        if (progress->tooLong)
            return;
        progress->body += reply->readAll();
        if (progress->body.size() > maxBody) {
            progress->tooLong = true;
            progress->body.clear();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, reply, [reply, progress] {
        progress->tooSlow = true;
        reply->abort();
    });
    whole.start(limits.transfer);

    if (!reply->isFinished()) {
        auto finishing = qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
        co_await std::move(finishing);
    }
    whole.stop();
    take();

    DriveHttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader("Content-Type");
    if (answer.status != 0)
        answer.url = reply->url();
    if (progress->tooLong)
        answer.error = QStringLiteral("the answer is longer than %1 bytes").arg(maxBody);
    else if (progress->tooSlow)
        answer.error = QStringLiteral("the transfer took longer than %1 ms").arg(limits.transfer.count());
    else if (answer.status == 0 || !isStatusError(reply->error()))
        answer.error = QStringLiteral("transfer failed (%1)").arg(int(reply->error()));
    else {
        answer.transferred = true;
        answer.body = std::move(progress->body);
    }
    co_return answer;
}

DriveFailure DriveFailure::of(const DriveHttpAnswer& answer)
{
    if (!answer.transferred)
        return {Kind::noAnswer, 0};
    switch (answer.status) {
    case 401:
        return {Kind::credentials, answer.status};
    case 403:
        return {Kind::noAccess, answer.status};
    default:
        return {Kind::serverFailed, answer.status};
    }
}

bool isAcceptedDriveAddress(const QUrl& url, bool allowPlainHttpOnLoopback)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (!allowPlainHttpOnLoopback || url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

bool isHeaderSafe(const QString& text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

QByteArray encodedPath(const QString& path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QByteArrayList encoded;
    encoded.reserve(segments.size());
    for (const QString& segment : segments)
        encoded.append(QUrl::toPercentEncoding(segment));
    return encoded.join('/');
}

} // namespace orvane
