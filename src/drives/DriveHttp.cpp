/*
 * Sends one drive request, waits for its end and turns the outcome into an answer that tells an
 * HTTP refusal apart from a transfer that broke. A guard bounds the size and time of the reply,
 * and its verdict decides whether the reply's own error is looked at. DriveFailure::of() then
 * sorts an unsuccessful answer into a kind for the viewer. The helpers at the end check addresses
 * and header texts and encode paths for building such requests.
 */
#include "drives/DriveHttp.h"

#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace orvane {

namespace {

// Errors that only name the HTTP status of an answer that did arrive.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // Qt reports 404 as 203 and 500 as 401, inside the two ranges, but 400 as
    // ProtocolInvalidOperationError, which lies outside both and is named on its own.
    const int code = int(error);
    return error == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

} // namespace

QCoro::Task<DriveHttpAnswer> sendDriveRequest(QNetworkAccessManager& manager, QNetworkRequest request,
                                              QByteArray verb, QByteArray body, DriveHttpLimits limits,
                                              QNetworkRequest::RedirectPolicy redirects, DriveAnswerPast past)
{
    request.setTransferTimeout(int(limits.idle.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects);
    const net::ReplyLimits replyLimits{.maxBytes = limits.maxBody,
                                       .deadline = limits.transfer,
                                       .keepsFirstBytes = past == DriveAnswerPast::firstBytes};
    net::boundDecompression(request, replyLimits, net::ReplyGuard::Body::takenAsItArrives);
    // Qt asks that a reply not be deleted while its signal is being delivered, so the deleter
    // leaves that to the event loop. It also runs when the coroutine ends early.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        verb == "GET" ? manager.get(request) : manager.sendCustomRequest(request, verb, body),
        [](QNetworkReply* r) { r->deleteLater(); });
    // A listing is read whole before it is parsed, so the guard takes it as it arrives and
    // holds Qt's read-ahead back: a server that answers without end costs at most about
    // twice the bound, and its connection closes as the bound is passed.
    net::ReplyGuard guard(reply.get(), replyLimits, net::ReplyGuard::Body::takenAsItArrives);
    co_await net::finished(reply.get());

    DriveHttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader("Content-Type");
    if (answer.status != 0)
        answer.url = reply->url();
    // The guard's verdict comes first; only without one does the reply's own error count.
    switch (guard.verdict()) {
    case net::ReplyGuard::Verdict::tooLarge:
        answer.tooLarge = true;
        answer.error = QStringLiteral("the answer is longer than %1 bytes").arg(limits.maxBody);
        // Only an answer whose status came is read as far as it went.
        if (past == DriveAnswerPast::firstBytes && answer.status != 0) {
            // Building the answer anew also clears the error and `tooLarge` set above, so a cut
            // 200 counts as a success.
            answer = DriveHttpAnswer{.transferred = true,
                                     .status = answer.status,
                                     .body = guard.takeBody(),
                                     .contentType = answer.contentType,
                                     .url = answer.url,
                                     .cut = true};
        }
        break;
    case net::ReplyGuard::Verdict::tooSlow:
        answer.error = QStringLiteral("the transfer took longer than %1 ms").arg(limits.transfer.count());
        break;
    case net::ReplyGuard::Verdict::none:
        // A 404 with its page is a transferred answer. A 200 whose connection drops midway has a
        // status too, but its error is no status error, so it is refused without a body.
        if (answer.status == 0 || !isStatusError(reply->error())) {
            answer.error = QStringLiteral("transfer failed (%1)").arg(int(reply->error()));
        } else {
            answer.transferred = true;
            answer.body = guard.takeBody();
        }
        break;
    }
    co_return answer;
}

DriveFailure DriveFailure::of(const DriveHttpAnswer& answer)
{
    // The status is left out here: a 200 that broke off midway gives noAnswer with 0, not
    // serverFailed with 200.
    if (!answer.transferred)
        return {answer.tooLarge ? Kind::tooLarge : Kind::noAnswer, 0};
    switch (answer.status) {
    case 401:
        return {Kind::credentials, answer.status};
    case 403:
        return {Kind::noAccess, answer.status};
    case 404:
        return {Kind::notFound, answer.status};
    // Other statuses, 429 as well as 500, share one kind and differ only in the status kept.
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
    // Empty segments survive the split, so a leading "/" stays: "/a b/c#1" becomes "/a%20b/c%231".
    // The path must not be encoded yet, since "%20" would turn into "%2520".
    const QStringList segments = path.split(QLatin1Char('/'));
    QByteArrayList encoded;
    encoded.reserve(segments.size());
    for (const QString& segment : segments)
        encoded.append(QUrl::toPercentEncoding(segment));
    return encoded.join('/');
}

} // namespace orvane
