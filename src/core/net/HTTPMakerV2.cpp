/*
 * Turns a request model into a checked network request, sends it and hands the outcome to a
 * handler. makeRequest() builds on makeRequestWithURL() and adds headers and body; either gives
 * nothing when a part is refused. request() only queues the work, send() starts the transfer on
 * the GUI thread under size and time limits, and deliver() turns the finished reply into JSON or
 * an error. The guard created in send() links the two: it collects the body and records whether a
 * limit was passed.
 */
#include "core/net/HTTPMakerV2.h"

#include "core/net/ReplyGuard.h"
#include "core/net/WebURL.h"
#include "core/platform/Log.h"

#include <QCoreApplication>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace orvane {

namespace {

// Like the platform's default session: a request that receives nothing for a minute fails.
constexpr int transferTimeoutMs = 60'000;

// Accepts ASCII letters, digits and the listed punctuation, and refuses empty text. "X-Id" passes,
// while "X Id" or a name with a colon or line break does not.
bool isToken(const QByteArray& text)
{
    static const QByteArray punctuation = QByteArrayLiteral("!#$%&'*+-.^_`|~");
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && !punctuation.contains(c))
            return false;
    }
    return true;
}

// A line break or NUL in a header value would end the header and start another.
bool isSafeHeaderValue(const QByteArray& value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

// The text "a&b=c d" becomes "a%26b%3Dc%20d" and so stays a single key or value.
QByteArray encodeQueryPart(const QVariant& value)
{
    // Sub-delimiters that mean nothing inside one query item stay readable; "&", "=", "+" and
    // "#" are encoded so that they cannot change how the query splits.
    return QUrl::toPercentEncoding(value.toString(), "/?:@!$'()*,;");
}

HTTPResponse responseOf(const QNetworkReply& reply)
{
    HTTPResponse response;
    response.url = reply.url();
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply.rawHeaderPairs();
    return response;
}

// Calls the handler, if there is one, exactly once, with either JSON or an error.
void deliver(QNetworkReply& reply, net::ReplyGuard& guard, const HTTPMaker::Handler& handler)
{
    std::optional<HTTPResponse> response;
    // The status is present once an answer has begun, so a transfer that breaks off later still
    // passes its status and headers on beside the error.
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        response = responseOf(reply);

    // The order of the checks below matters: a reply cancelled for its size can also carry
    // OperationCanceledError, and would be reported as timedOut if that were tested first.
    std::optional<URLError> failure = URLError::fromReply(reply);
    // Qt cancels a transfer that stalls past its transfer time-out; the guard cancels one past
    // its limits; nothing else cancels ours.
    if (guard.verdict() == net::ReplyGuard::Verdict::tooLarge)
        failure = URLError(URLError::Code::dataLengthExceedsMaximum);
    else if (reply.error() == QNetworkReply::OperationCanceledError)
        failure = URLError(URLError::Code::timedOut);
    if (failure) {
        if (handler)
            handler(response, std::nullopt,
                    HTTPMakerError{HTTPMakerError::Kind::transfer, failure->code(), reply.errorString()});
        return;
    }

    QJsonParseError parseError;
    // An empty body is not JSON, so an answer such as 204 without content reaches the handler as
    // invalidJSON, together with its response.
    const QJsonDocument json = QJsonDocument::fromJson(guard.takeBody(), &parseError);
    if (!handler)
        return;
    if (parseError.error != QJsonParseError::NoError) {
        handler(response, std::nullopt,
                HTTPMakerError{HTTPMakerError::Kind::invalidJSON, URLError::Code::unknown,
                               parseError.errorString()});
        return;
    }
    handler(response, json, std::nullopt);
}

// Must run on the GUI thread, since the session, the reply and the handler all belong there.
void send(HTTPRequest request, HTTPMaker::Handler handler)
{
    const QUrl url = request.url();
    if (url.isEmpty() || !url.isValid()) {
        if (handler)
            handler(std::nullopt, std::nullopt,
                    HTTPMakerError{HTTPMakerError::Kind::transfer, URLError::Code::badURL,
                                   QStringLiteral("the request has no URL")});
        return;
    }
    // Zero means that the caller set no time-out; one already set is kept. This one limits silence
    // between data, while the deadline in answerLimits limits the whole answer.
    if (request.request.transferTimeout() == 0)
        request.request.setTransferTimeout(transferTimeoutMs);
    // Has to come before sending, because the reply works from its own copy of the request. The
    // limits and body mode must match those given to the guard below.
    net::boundDecompression(request.request, HTTPMakerV2::answerLimits,
                            net::ReplyGuard::Body::takenAsItArrives);

    // One session per request, owned by the application until the answer is delivered.
    auto* session = new QNetworkAccessManager(QCoreApplication::instance());
    // A body that is present but empty still takes the overload with data; only a missing one is
    // sent without.
    QNetworkReply* reply = request.body
                               ? session->sendCustomRequest(request.request, request.method, *request.body)
                               : session->sendCustomRequest(request.request, request.method);
    // Created before control returns to the event loop, so that it is in place when the first data
    // arrives.
    auto* guard =
        new net::ReplyGuard(reply, HTTPMakerV2::answerLimits, net::ReplyGuard::Body::takenAsItArrives, reply);
    // The session is the context object: if the application destroys it first, the connection goes
    // with it and the handler is not called.
    QObject::connect(reply, &QNetworkReply::finished, session,
                     [session, reply, guard, handler = std::move(handler)] {
                         deliver(*reply, *guard, handler);
                         // This runs inside a signal of the reply, so both objects are deleted
                         // later, from the event loop, and not here.
                         reply->deleteLater();
                         session->deleteLater();
                     });
}

} // namespace

// Gives an empty array when no header matches, which looks the same as a header with an empty
// value.
QByteArray HTTPResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::unique_ptr<HTTPMakerV2> HTTPMakerV2::sharedInstance()
{
    return std::make_unique<HTTPMakerV2>();
}

void HTTPMakerV2::request(const HTTPRequest& request, Handler handler)
{
    // Always later and on the GUI thread, whichever thread asks: the transfer's objects live
    // there and the handler must run there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [request, handler = std::move(handler)]() mutable { send(std::move(request), std::move(handler)); },
        Qt::QueuedConnection);
}

void HTTPMakerV2::download(const QString& url, DownloadCompletion completion)
{
    Q_UNUSED(url);
    Q_UNUSED(completion);
}

std::optional<HTTPRequest> HTTPMakerV2::makeRequestWithURL(const QString& urlText, const QString& method,
                                                           const std::optional<QVariantMap>& parameters) const
{
    auto url = weburl::parse(urlText);
    if (!url)
        return std::nullopt;
    const QByteArray verb = method.isEmpty() ? QByteArrayLiteral("GET") : method.toUpper().toLatin1();
    // Latin-1 and UTF-8 agree only on ASCII, so a verb with any other letter is refused: "É" is
    // one byte in the first and two in the second.
    if (!isToken(verb) || method.toUpper().toLatin1() != method.toUpper().toUtf8()) {
        ORVX_LOG("-[HTTPMakerV2 makeRequestWithURL:method:parameters:]", QStringLiteral("refused verb"));
        return std::nullopt;
    }
    if (parameters && !parameters->isEmpty()) {
        QByteArrayList items;
        // The map is walked in key order, whatever order the caller filled it in. With b=2 and
        // a=1, a URL ending in "?x=0" gets the query "x=0&a=1&b=2".
        for (auto it = parameters->cbegin(); it != parameters->cend(); ++it)
            items << encodeQueryPart(it.key()) + '=' + encodeQueryPart(it.value());
        // The fully encoded form is pure ASCII, so the conversion to Latin-1 loses nothing.
        QByteArray query = url->query(QUrl::FullyEncoded).toLatin1();
        if (!query.isEmpty())
            query += '&';
        query += items.join('&');
        // The items are already percent-encoded; strict mode takes them as they are instead of
        // trying to correct them.
        url->setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    HTTPRequest request;
    request.request = QNetworkRequest(*url);
    request.method = verb;
    return request;
}

std::optional<HTTPRequest> HTTPMakerV2::makeRequest(const ORVXHTTPModel& model) const
{
    // A missing method becomes an empty one and therefore GET, even when the model has a body.
    auto request = makeRequestWithURL(model.url().value_or(QString()), model.method().value_or(QString()),
                                      model.query());
    if (!request)
        return std::nullopt;
    if (const auto& headers = model.headers()) {
        // One refused header refuses the whole request, so that it is never sent with part of its
        // headers missing.
        for (auto it = headers->cbegin(); it != headers->cend(); ++it) {
            const QByteArray name = it.key().toUtf8();
            const QByteArray value = it.value().toString().toUtf8();
            if (!isToken(name) || !isSafeHeaderValue(value)) {
                ORVX_LOG("-[HTTPMakerV2 makeRequest:]", QStringLiteral("refused header ") + it.key());
                return std::nullopt;
            }
            request->request.setRawHeader(name, value);
        }
    }
    // Bytes go out unchanged and text as UTF-8. A body of any other type is left out, and no
    // Content-Type is added for either.
    const QVariant& body = model.body();
    if (body.typeId() == QMetaType::QByteArray)
        request->body = body.toByteArray();
    else if (body.typeId() == QMetaType::QString)
        request->body = body.toString().toUtf8();
    return request;
}

} // namespace orvane
