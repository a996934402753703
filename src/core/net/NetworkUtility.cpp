/*
 * Checks and downloads web addresses with coroutines on Qt's event loop. A download parses its
 * address once, then sends single GETs through one shared session until an attempt succeeds, a
 * failure not worth repeating turns up, a stop is requested or the attempts run out, with growing
 * waits in between. The reachability check sends one GET without retries and judges it by status.
 * Both put a ReplyGuard on the reply right after sending it, so that size and total time are
 * bounded from the start.
 */
#include "core/net/NetworkUtility.h"

#include "core/net/BodyDecoder.h"
#include "core/net/CancellationError.h"
#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
#include "core/net/URLError.h"
#include "core/net/WebURL.h"
#include "core/platform/Log.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

using namespace std::chrono_literals;
using net::ReplyGuard;
using net::ReplyLimits;

constexpr qint64 reachabilityBodyBound = 1024 * 1024;

// Failed HTTP statuses are retried too: a 404 gets here as badServerResponse from the status check
// in fetchOnce, not as fileDoesNotExist.
bool isRetryable(URLError::Code code)
{
    return code != URLError::Code::badURL && code != URLError::Code::unsupportedURL &&
           code != URLError::Code::fileDoesNotExist && code != URLError::Code::dataLengthExceedsMaximum;
}

// One GET of the download. Answers the body or throws URLError / CancellationError.
QCoro::Task<NetworkUtility::Download> fetchOnce(QNetworkAccessManager& session, QUrl url,
                                                const NetworkUtility::FetchOptions& options)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(NetworkUtility::fetchUserAgent));
    request.setTransferTimeout(static_cast<int>(options.requestTimeout.count()));
    const ReplyLimits limits{.maxBytes = options.maxBodySize, .deadline = options.resourceTimeout};
    net::boundDecompression(request, limits, ReplyGuard::Body::takenAsItArrives);

    // With a bound the body is taken out of the reply piece by piece and measured as it
    // arrives (see ReplyGuard): an endless answer without a length is stopped at the bound.
    std::unique_ptr<QNetworkReply> reply(session.get(request));
    ReplyGuard guard(reply.get(), limits, ReplyGuard::Body::takenAsItArrives);
    co_await net::finishedGuarded(reply.get(), guard, options.stopToken);
    // Catches broken transfers only; a 4xx or 5xx answer gives nothing here and is refused by the
    // status check below.
    if (const auto failure = URLError::fromReply(*reply))
        throw *failure;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        throw URLError::httpStatus(status.toInt());
    co_return NetworkUtility::Download{
        .body = guard.takeBody(),
        .charset = declaredCharset(reply->rawHeader("Content-Type")),
    };
}

} // namespace

bool NetworkUtility::isValidURL(const QString& text)
{
    const auto url = weburl::parse(text);
    return url && weburl::isWeb(*url) && !url->host().isEmpty();
}

QCoro::Task<bool> NetworkUtility::isReachable(QString urlText)
{
    const auto url = weburl::parse(urlText);
    if (!url || !weburl::isWeb(*url))
        co_return false;
    // Declared before the reply so that it is destroyed after it: a manager deletes the replies it
    // still owns, and the unique_ptr would then delete this one a second time.
    QNetworkAccessManager session;
    QNetworkRequest request(*url);
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(60s).count()));
    const ReplyLimits limits{.maxBytes = reachabilityBodyBound, .deadline = 60s};
    net::boundDecompression(request, limits, ReplyGuard::Body::leftInReply);
    std::unique_ptr<QNetworkReply> reply(session.get(request));
    // Only the status counts: a body past a small bound is not waited for, and the whole
    // exchange has the time a transfer without data has.
    const ReplyGuard guard(reply.get(), limits);
    co_await net::finished(reply.get());
    // Passing the size bound aborts the reply, which Qt reports as a cancelled transfer, so
    // fromReply would give an error although the server answered. That verdict goes on to the
    // status check; an abort at the deadline ends here as false.
    if (guard.verdict() != ReplyGuard::Verdict::tooLarge && URLError::fromReply(*reply))
        co_return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    co_return status.isValid() && status.toInt() >= 200 && status.toInt() <= 399;
}

QCoro::Task<QByteArray> NetworkUtility::fetchData(QString url, int maxRetries)
{
    return fetchData(std::move(url), maxRetries, FetchOptions{});
}

QCoro::Task<QByteArray> NetworkUtility::fetchData(QString url, int maxRetries, FetchOptions options)
{
    co_return (co_await fetchDownload(std::move(url), maxRetries, std::move(options))).body;
}

QCoro::Task<NetworkUtility::Download> NetworkUtility::fetchDownload(QString urlText, int maxRetries,
                                                                    FetchOptions options)
{
    // Parsed outside the try below, so anything thrown here reaches the caller at once, without a
    // retry or a wait.
    const QUrl url = weburl::parseForFetch(urlText);
    if (!options.sleep)
        options.sleep = &NetworkUtility::sleepFor;
    const int attempts = std::max(1, maxRetries);

    QNetworkAccessManager session;
    // Does not leave this function as it stands: at least one attempt runs, and the final throw is
    // reached only after a caught error has replaced it.
    URLError lastError(URLError::Code::unknown);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            co_return co_await fetchOnce(session, url, options);
        } catch (const URLError& error) {
            if (!isRetryable(error.code()))
                throw;
            lastError = error;
        }
        ORV_LOG("fetchData(from:maxRetries:)", QStringLiteral("attempt %1 of %2 failed for %3: %4")
                                                   .arg(attempt)
                                                   .arg(attempts)
                                                   .arg(log::urlOrigin(url), lastError.localizedMessage()));
        if (attempt < attempts) {
            // With three attempts the waits are 1 s and 4 s; none follows the last attempt.
            co_await options.sleep(std::chrono::seconds(attempt * attempt), options.stopToken);
            // sleepFor returns normally when it is stopped, so without this check another GET
            // would be sent.
            if (options.stopToken.stop_requested())
                throw CancellationError();
        }
    }
    throw lastError;
}

QCoro::Task<void> NetworkUtility::sleepFor(std::chrono::milliseconds delay, std::stop_token stop)
{
    if (stop.stop_requested())
        co_return;
    // Declared before the stop callback and so destroyed after it: the callback's destructor waits
    // for a call still running on another thread, and a queued restart is dropped together with
    // the timer.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    // Restarting with no delay wakes the wait at once; queued so it runs on the timer's thread.
    std::stop_callback wake(stop, [&timer] {
        QMetaObject::invokeMethod(
            &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    });
    co_await timer;
    // The timer goes away with this frame; not while it is still emitting its time-out.
    co_await net::continueFromEventLoop();
}

} // namespace orvane
