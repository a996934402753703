/*
 * Talks to a WebDAV server: it tests the sign-in, lists a folder from one PROPFIND answer, and
 * turns an entry into an address to play, following ".strm" text to the stream it names. Requests
 * are built from headers() and requestUrl(), and either may give nothing, which ends the operation
 * before anything is sent. A listing is parsed on a pool thread and then reduced by entries().
 * Operations hold the object through shared_from_this(), so it must be owned by a shared_ptr.
 */
#include "drives/ORVXWebDavFileApi.h"

#include "core/net/BodyDecoder.h"
#include "core/platform/Log.h"
#include "drives/DAVParser.h"
#include "engine/NetworkStreamURL.h"

#include <QNetworkRequest>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace orvane {

namespace {

// Replaces the usual body limit while followStrm() reads a ".strm" file: 65536 bytes, ample for
// one address.
constexpr qint64 strmLimit = 64 * 1024;

// "//a/b//" gives "a/b". Text of slashes alone gives an empty string: `start` reaches `end`, and
// the second loop has nothing left to do.
QString trimmedSlashes(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char('/'))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char('/'))
        --end;
    return text.mid(start, end - start);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& url) {
        return url.scheme() == QLatin1String("https") ? 443 : 80;
    };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// The last non-empty piece among the final two, as a folder's href usually ends in a slash:
// "/dav/a%20b/" splits into "", "dav", "a b", "" and gives "a b". Decoding comes before the split,
// so a returned name holds no slash. "/" gives an empty name, which entries() skips.
QString fileNameOf(const QString& href)
{
    QString decoded = QUrl::fromPercentEncoding(href.toUtf8());
    // An invalid escape leaves the text as it was.
    if (decoded.contains(QChar::ReplacementCharacter) && !href.contains(QChar::ReplacementCharacter))
        decoded = href;
    const QStringList pieces = decoded.split(QLatin1Char('/'));
    if (pieces.isEmpty())
        return {};
    if (!pieces.last().isEmpty())
        return pieces.last();
    return pieces.size() >= 2 ? pieces.at(pieces.size() - 2) : QString();
}

// The responses of a listing's answer, at most `maxResponses` of them; nothing when it does
// not read.
struct Multistatus
{
    std::optional<QList<DAVResponse>> responses;
    // The answer held more than was read.
    bool stoppedEarly = false;
};

// Runs on a pool thread with its own copies of the arguments and a parser of its own, so it shares
// no state with the client. stoppedEarly() describes the parse just made and is asked after it.
Multistatus parseMultistatus(const QByteArray& body, bool cut, qsizetype maxResponses)
{
    DAVParser parser(maxResponses);
    std::optional<QList<DAVResponse>> responses = parser.parse(body, cut);
    return {std::move(responses), parser.stoppedEarly()};
}

// ".strm" text that is one network stream address, trimmed; nothing otherwise.
std::optional<QString> streamAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (c.isSpace())
            return std::nullopt;
    }
    if (!NetworkStreamURL::parse(trimmed))
        return std::nullopt;
    return trimmed;
}

} // namespace

// Sent by listFolder() to ask for just these properties; checkConnection() sends an empty body,
// since it looks at the outcome and not at the properties.
const QByteArray ORVXWebDavFileApi::propfindBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                   "<D:propfind xmlns:D=\"DAV:\">\n"
                                                   "    <D:prop>\n"
                                                   "        <D:displayname/>\n"
                                                   "        <D:getcontentlength/>\n"
                                                   "        <D:getlastmodified/>\n"
                                                   "        <D:creationdate/>\n"
                                                   "        <D:resourcetype/>\n"
                                                   "    </D:prop>\n"
                                                   "</D:propfind>";

ORVXWebDavFileApi::ORVXWebDavFileApi(const QString& serverUrl, QString username, QString password,
                                     DriveHttpLimits limits)
    : serverUrl_(trimmedSlashes(serverUrl))
    , username_(std::move(username))
    , password_(std::move(password))
    , limits_(limits)
{}

// Nothing when the user name or password fails isHeaderSafe(); callers report that as a
// credentials problem or go on without signing in. The pair is joined as UTF-8 before encoding:
// "a" and "b" make "a:b", sent as "Basic YTpi".
std::optional<QMap<QByteArray, QByteArray>> ORVXWebDavFileApi::headers() const
{
    if (!isHeaderSafe(username_) || !isHeaderSafe(password_))
        return std::nullopt;
    return QMap<QByteArray, QByteArray>{
        {"Authorization", "Basic " + (username_ + QLatin1Char(':') + password_).toUtf8().toBase64()},
        {"User-Agent", "OrvaneX WebDAV Client"},
        {"Accept", "application/xml, text/xml"},
        {"Content-Type", "application/xml; charset=utf-8"},
    };
}

std::optional<QUrl> ORVXWebDavFileApi::requestUrl(const QString& path) const
{
    const QUrl base(serverUrl_, QUrl::TolerantMode);
    const QString scheme = base.scheme().toLower();
    // The scheme has to be part of the address: "nas/dav" reads as a relative path without a host
    // and gives nothing.
    if (!base.isValid() || base.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    const QString rooted = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    QByteArray encodedBase = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (encodedBase.endsWith('/'))
        encodedBase.chop(1);
    // Both halves are already encoded; strict parsing rejects a malformed result instead of
    // repairing it into some other address.
    const QUrl url = QUrl::fromEncoded(encodedBase + encodedPath(rooted), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QNetworkRequest ORVXWebDavFileApi::makeRequest(const QUrl& url,
                                               const QMap<QByteArray, QByteArray>& headers) const
{
    QNetworkRequest request(url);
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request.setRawHeader(it.key(), it.value());
    return request;
}

QCoro::Task<bool> ORVXWebDavFileApi::testConnection()
{
    // The coroutine's frame holds this reference, so the client outlives the wait even if its
    // owner lets go of it.
    const auto self = shared_from_this();
    auto checking = checkConnection();
    const std::optional<DriveFailure> failure = co_await std::move(checking);
    co_return !failure;
}

QCoro::Task<std::optional<DriveFailure>> ORVXWebDavFileApi::checkConnection()
{
    const auto self = shared_from_this();
    const std::optional<QMap<QByteArray, QByteArray>> headers = this->headers();
    const std::optional<QUrl> url = requestUrl(QStringLiteral("/"));
    // Stays 0 in the log line when no request was sent or the answer did not come through.
    int status = 0;
    // Nothing can be asked: a line break in the credentials, or no http(s) address.
    DriveFailure failure{headers ? DriveFailure::Kind::noAnswer : DriveFailure::Kind::credentials};
    if (headers && url) {
        QNetworkRequest request = makeRequest(*url, *headers);
        // Depth 0 asks about the root alone, so the test stays small however many entries the
        // folder has.
        request.setRawHeader("Depth", "0");
        auto sending = sendDriveRequest(manager_, request, "PROPFIND", QByteArray(), limits_);
        const DriveHttpAnswer answer = co_await std::move(sending);
        if (answer.isSuccess())
            co_return std::nullopt;
        status = answer.transferred ? answer.status : 0;
        failure = DriveFailure::of(answer);
    }
    ORV_LOG(QStringLiteral("testConnection()"),
            QStringLiteral("WebDAV connection test failed with status: ") + QString::number(status));
    co_return failure;
}

QCoro::Task<DriveListing> ORVXWebDavFileApi::listFolder(QString path)
{
    const auto self = shared_from_this();
    const QString function = QStringLiteral("listFiles(path:)");
    // Logs the reason and returns a listing that holds only the failure; callers must look at
    // `failure` before `files`.
    const auto fail = [&](const QString& why, DriveFailure failure) {
        ORV_LOG(function, QStringLiteral("WebDAV listFiles error: ") + why);
        return DriveListing{.failure = failure};
    };
    const std::optional<QMap<QByteArray, QByteArray>> headers = this->headers();
    if (!headers)
        co_return fail(QStringLiteral("the user name or password holds a line break"),
                       {DriveFailure::Kind::credentials});
    const std::optional<QUrl> url = requestUrl(path);
    if (!url)
        co_return fail(QStringLiteral("the server address and path give no http(s) address"),
                       {DriveFailure::Kind::noAnswer});
    QNetworkRequest request = makeRequest(*url, *headers);
    // Depth 1 asks for the folder itself and its direct children, which is why entries() passes
    // over the first response.
    request.setRawHeader("Depth", "1");
    // A folder is listed in one answer: its start is read up to the listing's bound, and the
    // entries in that start are the listing, cut short.
    DriveHttpLimits limits = limits_;
    limits.maxBody = limits_.listingBound();
    // The request carries the Authorization header; following redirects only within the same
    // origin keeps it with this server. An answer past the limit is kept as its first bytes and
    // marked `cut`.
    auto sending = sendDriveRequest(manager_, request, "PROPFIND", propfindBody, limits,
                                    QNetworkRequest::SameOriginRedirectPolicy, DriveAnswerPast::firstBytes);
    DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred)
        co_return fail(answer.error + QStringLiteral(" for ") + log::redactUrl(*url),
                       DriveFailure::of(answer));
    // An error page is no folder, however it reads.
    if (!answer.isSuccess())
        co_return fail(QStringLiteral("HTTP status ") + QString::number(answer.status) +
                           QStringLiteral(" for ") + log::redactUrl(*url),
                       DriveFailure::of(answer));
    // 204 and 205 have no body by definition, so there an empty answer goes on to the parser; with
    // any other success status it counts as a server failure.
    if (answer.body.isEmpty() && answer.status != 204 && answer.status != 205)
        co_return fail(QStringLiteral("empty answer for ") + log::redactUrl(*url),
                       {DriveFailure::Kind::serverFailed, answer.status});

    // The folder's own response comes first, then at most the cap of entries.
    QFuture<Multistatus> parsing = QtConcurrent::run(&parseMultistatus, std::exchange(answer.body, {}),
                                                     answer.cut, limits_.maxEntries + 1);
    // The calling thread is free while the pool parses. Only the body was moved out of `answer`,
    // so its `cut` and `status` are still good below.
    const Multistatus read = co_await parsing;
    if (!read.responses) {
        ORV_LOG(function, QStringLiteral("Failed to parse WebDAV XML response"));
        co_return DriveListing{.failure = DriveFailure{DriveFailure::Kind::serverFailed, answer.status}};
    }
    // Tells an answer too long to yield even one entry from an empty folder: an uncut answer
    // without responses goes on and becomes an empty listing without a failure.
    if (answer.cut && read.responses->isEmpty())
        co_return fail(
            QStringLiteral("the answer is longer than %1 bytes and they hold no whole entry for %2")
                .arg(limits.maxBody)
                .arg(log::redactUrl(*url)),
            {DriveFailure::Kind::tooLarge});
    DriveListing listing{.files = entries(path, *read.responses, limits_.maxEntries)};
    // The parser stopped before the end of the answer, so the caller must not take a missing name
    // as proof that the file is gone.
    if (read.stoppedEarly) {
        ORV_LOG(function,
                QStringLiteral("the listing stops at %1 entries").arg(listing.files.size()) +
                    (answer.cut ? QStringLiteral(", in the first %1 bytes of the answer").arg(limits.maxBody)
                                : QString()));
        listing.extent = DriveListExtent::cutShort;
    }
    co_return listing;
}

QCoro::Task<std::optional<QList<ORVXFile>>> ORVXWebDavFileApi::listFiles(QString path)
{
    const auto self = shared_from_this();
    auto listing = listFolder(path);
    DriveListing folder = co_await std::move(listing);
    if (folder.failure)
        co_return std::nullopt;
    co_return std::move(folder.files);
}

// Response 0 is the folder itself, so fewer than two responses mean no entries. At most `cap`
// files are returned, and the loop ends as soon as `names` is full.
QList<ORVXFile> ORVXWebDavFileApi::entries(const QString& path, const QList<DAVResponse>& responses,
                                           qsizetype cap)
{
    QList<ORVXFile> files;
    if (responses.size() < 2)
        return files;
    files.reserve(std::min(responses.size() - 1, cap));
    ListedNames names(cap);
    for (qsizetype i = 1; i < responses.size() && !names.full(); ++i) {
        const DAVResponse& response = responses.at(i);
        const QString name = fileNameOf(response.href);
        // "." and ".." would build paths that lead back to this folder or out of it. admit() comes
        // last, so the names refused before it never reach the cap's count.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || !names.admit(name))
            continue;
        // The path uses the name from the href, since the display name is only a label and need
        // not match the address. In "/films", an href ending in "a%20b.mkv" with the display name
        // "Trip" is shown as "Trip" and has the path "/films/a b.mkv", which requestUrl() encodes
        // again.
        files.append(ORVXFile{
            .id = response.href,
            .name = response.displayName.isEmpty() ? name : response.displayName,
            .path = path == QLatin1String("/") ? QLatin1Char('/') + name : path + QLatin1Char('/') + name,
            .size = response.contentLength,
            .type = response.isCollection ? ORVXFileType::Directory : ORVXFileType::File,
        });
    }
    return files;
}

QCoro::Task<std::optional<QString>> ORVXWebDavFileApi::link(ORVXFile file)
{
    const auto self = shared_from_this();
    const std::optional<QUrl> url = requestUrl(file.path);
    if (!url) {
        ORV_LOG(QStringLiteral("link(file:)"), QStringLiteral("no http(s) address for the file"));
        co_return std::nullopt;
    }
    // The query-free path is tested, and case matters: "a.STRM" is answered with its own address,
    // without a request.
    if (url->path().endsWith(QLatin1String(".strm"))) {
        auto following = followStrm(*url);
        co_return co_await std::move(following);
    }
    co_return url->toString(QUrl::FullyEncoded);
}

// Gives the stream a ".strm" file names, or the file's own address when the file can't be fetched
// or decoded or holds no single address. It takes no reference to the client itself: link() holds
// one while it awaits this.
QCoro::Task<std::optional<QString>> ORVXWebDavFileApi::followStrm(QUrl url)
{
    const QString own = url.toString(QUrl::FullyEncoded);
    const std::optional<QMap<QByteArray, QByteArray>> headers = this->headers();
    if (!headers) {
        ORV_LOG(QStringLiteral("link(file:)"),
                QStringLiteral("the user name or password holds a line break"));
        co_return own;
    }
    DriveHttpLimits limits = limits_;
    limits.maxBody = strmLimit;
    auto sending = sendDriveRequest(manager_, makeRequest(url, *headers), "GET", QByteArray(), limits);
    const DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred)
        co_return own;
    // Without a declared charset the fallback handed on is ISO-8859-1, in which every byte maps to
    // a character.
    const QByteArray declared = declaredCharset(answer.contentType);
    const QByteArray charset = charsetForBody(answer.body, declared.isEmpty() ? "ISO-8859-1" : declared);
    // Stateless decoding reports a character cut off at the end as an error instead of waiting for
    // more bytes. An unknown charset name leaves the decoder invalid, so that is checked before
    // use.
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        co_return own;
    // decode() returns a lazy result, and the conversion runs when it becomes a QString. Keep the
    // explicit type: with `auto`, hasError() would be asked before anything was decoded.
    const QString text = decoder.decode(answer.body);
    if (decoder.hasError())
        co_return own;
    co_return streamAddress(text).value_or(own);
}

QMap<QByteArray, QByteArray> ORVXWebDavFileApi::playHeaders(const QString& link) const
{
    const std::optional<QUrl> server = requestUrl(QStringLiteral("/"));
    const QUrl target(link, QUrl::StrictMode);
    const std::optional<QMap<QByteArray, QByteArray>> headers = this->headers();
    if (!server || !headers || !target.isValid() || !sameOrigin(*server, target))
        return {};
    // The other headers describe an XML exchange and do not belong on a media request.
    return {{"Authorization", headers->value("Authorization")}};
}

QCoro::Task<bool> ORVXWebDavFileApi::login(QString server, QString username, QString password)
{
    auto checking = check(std::move(server), std::move(username), std::move(password));
    const std::optional<DriveFailure> failure = co_await std::move(checking);
    co_return !failure;
}

QCoro::Task<std::optional<DriveFailure>> ORVXWebDavFileApi::check(QString server, QString username,
                                                                  QString password)
{
    // checkConnection() calls shared_from_this(), so even this short-lived client must be made as
    // a shared_ptr; a plain local object would throw.
    const auto client = std::make_shared<ORVXWebDavFileApi>(server, std::move(username), std::move(password));
    auto checking = client->checkConnection();
    co_return co_await std::move(checking);
}

void ORVXWebDavFileApi::loginWithServer(const QString& server, const QString& username,
                                        const QString& password, std::function<void(bool)> completion)
{
    // The lambda captures nothing on purpose: it is destroyed at the end of this statement, while
    // its parameters are copied into the coroutine's frame and last through the wait. The returned
    // task is dropped and the work runs on by itself, so `completion` is the only way to learn the
    // result; it may be empty.
    [](QString server, QString username, QString password,
       std::function<void(bool)> completion) -> QCoro::Task<> {
        auto checking = login(server, username, password);
        const bool answered = co_await std::move(checking);
        if (completion)
            completion(answered);
    }(server, username, password, std::move(completion));
}

} // namespace orvane
