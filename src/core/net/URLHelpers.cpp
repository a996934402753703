/*
 * Reads a URL's query into a map, fetches a small text and turns a page link into playable links.
 * fetchText runs one bounded GET and leaves with nothing at the first step that fails, so decoding
 * sees only a complete body with a 2xx status. resolveVideoLinks asks VideoURLFetcher about the
 * link; a refusal gives the link back as typed, while an accepted link that lacks "https" in front
 * is replaced by its normalised form.
 */
#include "core/net/URLHelpers.h"

#include "core/net/BodyDecoder.h"
#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
#include "core/net/URLError.h"
#include "core/net/VideoURLFetcher.h"
#include "core/net/WebURL.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrlQuery>

#include <memory>

namespace orvane {

namespace {

constexpr int fetchTextTransferTimeoutMs = 60'000;
constexpr std::chrono::seconds fetchTextDeadline{60};

std::optional<QString> decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    // Stateless: a sequence cut off at the end of the body is an error, not pending input.
    QStringDecoder decoder = bodyDecoder(contentType, body, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object; storing it as a QString runs the conversion, which
    // hasError() below depends on.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QMap<QString, QString> queryParameters(const QUrl& url)
{
    QMap<QString, QString> parameters;
    if (!url.isValid() || !url.hasQuery())
        return parameters;
    const QUrlQuery query(url);
    // Fully decoded, so "%26" arrives as "&". "a=1&a=2&b" gives a → "2" and b → "".
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        parameters.insert(name, value);
    return parameters;
}

QCoro::Task<std::optional<QString>> fetchText(QString urlText)
{
    const auto url = weburl::parse(urlText);
    if (!url || !weburl::isWeb(*url) || url->host().isEmpty())
        co_return std::nullopt;

    // Locals die in reverse order: the guard before the reply it watches, the reply before its
    // manager.
    QNetworkAccessManager session;
    QNetworkRequest request(*url);
    request.setTransferTimeout(fetchTextTransferTimeoutMs);
    const net::ReplyLimits limits{.maxBytes = fetchTextLimit, .deadline = fetchTextDeadline};
    // Must come before get(), which sends the request as it stands at that moment.
    net::boundDecompression(request, limits, net::ReplyGuard::Body::takenAsItArrives);
    std::unique_ptr<QNetworkReply> reply(session.get(request));
    // A text past the bound, or an exchange that does not end in time, gives nothing.
    net::ReplyGuard guard(reply.get(), limits, net::ReplyGuard::Body::takenAsItArrives);
    co_await net::finished(reply.get());

    if (guard.verdict() != net::ReplyGuard::Verdict::none || URLError::fromReply(*reply))
        co_return std::nullopt;
    // An error page is not the text that was asked for.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP status the attribute converts to 0, which is refused here too.
    if (status < 200 || status > 299)
        co_return std::nullopt;
    const QByteArray body = guard.takeBody();
    if (body.isEmpty())
        co_return QString();
    const auto text = decodeBody(body, reply->rawHeader("Content-Type"));
    if (!text)
        co_return std::nullopt;
    co_return text->trimmed();
}

QCoro::Task<QStringList> resolveVideoLinks(QString link, QStringList customPatterns)
{
    QString answer;
    try {
        answer = co_await VideoURLFetcher::fetchVideoURL(link, customPatterns);
    } catch (const std::exception&) {
        co_return QStringList{link};
    }
    QStringList links;
    for (const QString& piece : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (piece.startsWith(QLatin1String("https")))
            links << piece;
    }
    if (links.isEmpty()) {
        // A recognised http link, or one typed without a scheme, stands for itself too.
        const QString normalised = VideoURLFetcher::detectVideo(link, customPatterns).url;
        if (const auto url = weburl::parse(normalised); url && weburl::isWeb(*url))
            links << normalised;
    }
    co_return links;
}

} // namespace orvane
