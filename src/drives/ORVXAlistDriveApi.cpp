/*
 * Talks to an Alist server over HTTP: signs in for a token and lists folders page by page. A
 * listing runs from listFolder() through listAllPages() to readPage(), which posts one request and
 * has the answer decoded on a pool thread. Failures travel back as a DriveFailure, and a
 * credentials failure makes listFolder() sign in and start over. The token is shared through the
 * drive record: listFolder() writes it and listAllPages() reads it afresh on each run.
 */
#include "drives/ORVXAlistDriveApi.h"

#include "core/platform/Log.h"
#include "core/registry/JsonText.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include <QCoro/QCoroFuture>

namespace orvane {

namespace {

const QByteArray jsonContentType = "application/json; charset=UTF-8";

QNetworkRequest jsonRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", jsonContentType);
    return request;
}

QByteArray jsonBody(const nlohmann::ordered_json& json)
{
    return QByteArray::fromStdString(dumpJson(json));
}

// Parses on the global thread pool, so a large page does not hold up the calling thread.
// QtConcurrent::run() keeps its own copy of the body, so the caller's answer need not outlive the
// call.
template <typename Payload>
QFuture<std::optional<ORVXAlistResponse<Payload>>> decodeOnPool(const QByteArray& body)
{
    return QtConcurrent::run(&decodeAlistAnswer<Payload>, body);
}

} // namespace

ORVXAlistDriveApi::ORVXAlistDriveApi(std::shared_ptr<ORVXAlistDrive> drive, DriveHttpLimits limits)
    : drive(std::move(drive))
    , limits_(limits)
{}

std::optional<QUrl> ORVXAlistDriveApi::endpoint(const QString& server, const QString& path)
{
    QUrl url(server, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    // The path is percent-encoded before it is set. Decoded mode would encode its percent signs a
    // second time, turning "%20" into "%2520".
    url.setPath(QString::fromLatin1(encodedPath(path)), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QCoro::Task<std::optional<QString>> ORVXAlistDriveApi::login(QString server, QString username,
                                                             std::optional<QString> password,
                                                             DriveHttpLimits limits)
{
    auto signingIn = signIn(std::move(server), std::move(username), std::move(password), limits);
    const AlistSignIn signedIn = co_await std::move(signingIn);
    co_return signedIn.token;
}

// Bad input ends the sign-in before anything is sent: an unusable address counts as no answer,
// unsuitable characters in the name or password as refused credentials. After that a token in the
// payload wins over any code or status, and only without one is the reason worked out.
QCoro::Task<AlistSignIn> ORVXAlistDriveApi::signIn(QString server, QString username,
                                                   std::optional<QString> password, DriveHttpLimits limits)
{
    using Kind = DriveFailure::Kind;
    const std::optional<QUrl> url = endpoint(server, QStringLiteral("/api/auth/login"));
    if (!url)
        co_return AlistSignIn{.failure = {Kind::noAnswer}};
    if (!isHeaderSafe(username) || (password && !isHeaderSafe(*password)))
        co_return AlistSignIn{.failure = {Kind::credentials}};
    nlohmann::ordered_json body = {{"username", username.toStdString()}};
    // An absent password is sent as JSON null, which keeps it distinct from an empty one.
    body["password"] =
        password ? nlohmann::ordered_json(password->toStdString()) : nlohmann::ordered_json(nullptr);
    // A static function has no manager_ to use. This one lives in the coroutine's frame, so it
    // outlasts the request awaited below.
    QNetworkAccessManager manager;
    auto sending = sendDriveRequest(manager, jsonRequest(*url), "POST", jsonBody(body), limits);
    const DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred)
        co_return AlistSignIn{.failure = DriveFailure::of(answer)};
    auto decoding = decodeOnPool<ORVXAlistAuthData>(answer.body);
    const auto decoded = co_await decoding;
    if (decoded && decoded->data)
        co_return AlistSignIn{.token = decoded->data->token};

    // The service answers its refusals in "code"; a proxy in front of it in the status.
    DriveHttpAnswer refusal = answer;
    // With HTTP 200 and code 401 the status becomes 401, while a proxy's 502 stays 502. The clamp
    // keeps a 64-bit code within int: -1 becomes 0 and 70000 becomes 999. A body that does not
    // decode gives 0.
    if (answer.isSuccess())
        refusal.status = decoded ? int(std::clamp<qint64>(decoded->code, 0, 999)) : 0;
    if (refusal.status == 400)
        co_return AlistSignIn{.failure = {Kind::credentials, refusal.status}};
    if (refusal.status >= 200 && refusal.status <= 299)
        refusal.status = 0; // a success without a token: an answer that does not read
    co_return AlistSignIn{.failure = DriveFailure::of(refusal)};
}

void ORVXAlistDriveApi::loginWithServer(const QString& server, const QString& username,
                                        const std::optional<QString>& password,
                                        std::function<void(std::optional<QString>)> completion)
{
    // The lambda object is gone at the end of this statement while its coroutine may still be
    // suspended. Everything therefore comes in as by-value parameters, which are kept in the
    // coroutine's frame; captures or references would dangle.
    [](QString server, QString username, std::optional<QString> password,
       std::function<void(std::optional<QString>)> completion) -> QCoro::Task<> {
        auto signingIn = login(server, username, password);
        std::optional<QString> token = co_await std::move(signingIn);
        if (completion)
            completion(std::move(token));
    }(server, username, password, std::move(completion));
}

QList<ORVXFile> ORVXAlistDriveApi::entries(const QString& folder, const QList<ORVXAlistFile>& content)
{
    // Keeps the separator single: "/" and "a.mkv" give "/a.mkv", and "/films" gives
    // "/films/a.mkv". The signature goes into extra as a QString, the exact type
    // ORVXAlistFileProvider::playLink() casts back to.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QList<ORVXFile> files;
    files.reserve(content.size());
    for (const ORVXAlistFile& entry : content) {
        files.append(ORVXFile{
            .id = QString(),
            .name = entry.name,
            .path = prefix + entry.name,
            .size = entry.size,
            .type = entry.isDir ? ORVXFileType::Directory : ORVXFileType::File,
            .extra = entry.sign,
        });
    }
    return files;
}

QCoro::Task<QList<ORVXFile>> ORVXAlistDriveApi::listFiles(QString path)
{
    const auto self = shared_from_this();
    auto listing = listFolder(path);
    DriveListing folder = co_await std::move(listing);
    co_return std::move(folder.files);
}

QCoro::Task<DriveListing> ORVXAlistDriveApi::listFolder(QString path)
{
    // Holds the object across the suspensions below, even if the caller lets go of it. It must
    // already be owned by a shared_ptr, or shared_from_this() throws.
    const auto self = shared_from_this();
    if (!drive)
        co_return DriveListing{.failure = DriveFailure{DriveFailure::Kind::credentials}};
    const std::shared_ptr<ORVXAlistDrive> record = drive;
    // The stored token and password are read after this wait: the token in listAllPages(), the
    // password if a new sign-in is needed.
    co_await record->secretsLoaded();
    const std::optional<QUrl> url = endpoint(record->auth.server, QStringLiteral("/api/fs/list"));
    if (!url)
        co_return DriveListing{.failure = DriveFailure{DriveFailure::Kind::noAnswer}};

    DriveListing listing;
    auto firstTry = listAllPages(*url, path, &listing);
    std::optional<DriveFailure> failure = co_await std::move(firstTry);
    // One new sign-in at most: a second credentials refusal falls through to the failure return
    // below. Other failures are not helped by a new token and skip this block.
    if (failure && failure->kind == DriveFailure::Kind::credentials) {
        auto signingIn = login(record->auth.server, record->auth.username, record->auth.password, limits_);
        const std::optional<QString> token = co_await std::move(signingIn);
        if (!token) {
            ORV_LOG(QStringLiteral("listFiles(path:)"),
                    QStringLiteral("the token of %1 has expired and signing in again failed")
                        .arg(log::redactUrl(*url)));
            co_return DriveListing{.failure = failure};
        }
        // Must be set before listing again, since listAllPages() takes the token from the drive
        // record.
        record->auth.token = *token;
        record->storeSecrets();
        // The first try may have added pages before it was refused. If page 1 brought 1000 entries
        // and page 2 answered 401, listing again without this reset would hold those 1000 twice.
        listing = DriveListing{};
        auto relisting = listAllPages(*url, path, &listing);
        failure = co_await std::move(relisting);
    }
    // Entries gathered before a failure are dropped here; a shortened listing comes back as no
    // failure, with its extent set.
    if (failure)
        co_return DriveListing{.failure = failure};
    co_return listing;
}

// Success takes both a successful HTTP status and code 200. A page with code 200 but no payload
// comes back with neither data nor failure, and listAllPages() decides by the page number what
// that means.
QCoro::Task<ORVXAlistDriveApi::Page> ORVXAlistDriveApi::readPage(QNetworkRequest request, QString path,
                                                                 int page)
{
    const QString function = QStringLiteral("listFiles(path:)");
    const nlohmann::ordered_json body = {
        {"path", path.toStdString()}, {"page", page},   {"per_page", perPage},
        {"refresh", false},           {"password", ""},
    };
    // A copy, so that the larger or smaller body bound of a listing page does not change the
    // limits used for signing in.
    DriveHttpLimits limits = limits_;
    limits.maxBody = limits_.pageBound();
    auto sending = sendDriveRequest(manager_, request, "POST", jsonBody(body), limits);
    const DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred) {
        ORV_LOG(function, QStringLiteral("Alist listing failed: ") + answer.error);
        co_return Page{.failure = DriveFailure::of(answer)};
    }
    auto decoding = decodeOnPool<ORVXAlistListChildrenData>(answer.body);
    auto decoded = co_await decoding;
    // The service answers its refusals in "code"; a proxy in front of it in the status.
    const int code = decoded ? int(std::clamp<qint64>(decoded->code, 0, 999)) : 0;
    if (decoded && code == 200 && answer.isSuccess())
        co_return Page{.data = std::move(decoded->data)};
    DriveHttpAnswer refusal = answer;
    // HTTP 200 with code 403 is judged as 403, while an HTTP 502 is judged as 502 whatever the
    // body says.
    if (answer.isSuccess())
        refusal.status = code; // 0 for an answer that does not read
    ORV_LOG(function, QStringLiteral("Alist answered status %1, code %2").arg(answer.status).arg(code));
    co_return Page{.failure = DriveFailure::of(refusal)};
}

// With 2500 entries and a total of 2500 the answer is yes without another request. With a total of
// 0 or 4000, page 2 is fetched and its first name compared; a failed or empty second page means
// no.
QCoro::Task<bool> ORVXAlistDriveApi::holdsWholeFolder(QNetworkRequest request, QString path,
                                                      QString firstName, qsizetype size, qint64 total)
{
    // Its count says so (a count of nothing says nothing).
    if (total > 0 && size >= total)
        co_return true;
    // Or the second page starts where the first did: the server answers every page alike.
    auto reading = readPage(request, path, 2);
    const Page second = co_await std::move(reading);
    co_return second.data && !second.data->content.isEmpty() &&
        second.data->content.constFirst().name == firstName;
}

// Returning nothing means the listing can be used, though its extent may say it is incomplete. A
// failure is returned when page 1 fails or when the credentials are refused on any page.
QCoro::Task<std::optional<DriveFailure>> ORVXAlistDriveApi::listAllPages(QUrl url, QString path,
                                                                         DriveListing* listing)
{
    const QString function = QStringLiteral("listFiles(path:)");
    const QString token = drive->auth.token;
    // A token that cannot go into a header is reported as refused credentials, which makes
    // listFolder() fetch a new one.
    if (!isHeaderSafe(token))
        co_return DriveFailure{DriveFailure::Kind::credentials};
    QNetworkRequest request = jsonRequest(url);
    request.setRawHeader("Authorization", token.toUtf8());
    // Shared by all pages, so a name seen on an earlier page is not admitted again and the entry
    // cap covers the whole listing.
    ListedNames names(limits_.maxEntries);
    for (int page = 1; page <= maxPages; ++page) {
        auto reading = readPage(request, path, page);
        Page answer = co_await std::move(reading);
        if (page > 1 && (answer.failure || !answer.data)) {
            // A later page is asked once more; then the listing goes without it and says so.
            const bool credentials =
                answer.failure && answer.failure->kind == DriveFailure::Kind::credentials;
            // Asking again with a refused token would not help. The refusal goes on to the return
            // below, so that listFolder() can sign in.
            if (!credentials) {
                auto again = readPage(request, path, page);
                answer = co_await std::move(again);
                // Without this, a later page that twice has no payload would pass the failure
                // check and end the listing as if it were complete.
                if (!answer.failure && !answer.data)
                    answer.failure = DriveFailure{DriveFailure::Kind::serverFailed};
                if (answer.failure && answer.failure->kind != DriveFailure::Kind::credentials) {
                    ORV_LOG(function,
                            QStringLiteral("page %1 failed twice; the listing goes without it").arg(page));
                    listing->extent = DriveListExtent::pageMissing;
                    co_return std::nullopt;
                }
            }
        }
        if (answer.failure)
            co_return answer.failure;
        // Page 1 alone gets here without data, because a later page has been given a failure by
        // now.
        if (!answer.data)
            co_return std::nullopt; // an empty folder
        const QList<ORVXAlistFile>& content = answer.data->content;
        if (page == 1 && content.size() > perPage) {
            auto judging = holdsWholeFolder(request, path, content.constFirst().name, content.size(),
                                            answer.data->total);
            if (co_await std::move(judging)) {
                // A server that sends the whole folder in every answer: its first answer is the
                // listing, up to the cap.
                QList<ORVXAlistFile> taken;
                for (const ORVXAlistFile& entry : content) {
                    // Checked before each entry is admitted, so the listing is marked as cut short
                    // when something is left over, not when the last entry just fills the cap.
                    if (names.full()) {
                        ORV_LOG(function,
                                QStringLiteral("the listing stops at %1 entries").arg(taken.size()));
                        listing->extent = DriveListExtent::cutShort;
                        break;
                    }
                    if (names.admit(entry.name))
                        taken.append(entry);
                }
                listing->files = entries(path, taken);
                co_return std::nullopt;
            }
        }
        // Past what was asked, a page is not taken: its server does not page as asked.
        const qsizetype asked = std::min<qsizetype>(content.size(), perPage);
        QList<ORVXAlistFile> taken;
        bool cutShort = content.size() > perPage;
        for (qsizetype i = 0; i < asked; ++i) {
            if (names.full()) {
                cutShort = true;
                break;
            }
            if (names.admit(content[i].name))
                taken.append(content[i]);
        }
        listing->files.append(entries(path, taken));
        // For a total of 2300, pages of 1000, 1000 and 300 end here after the third. Should one
        // name be a duplicate, 2299 entries are held and an empty fourth page ends it. This test
        // precedes the one for a full cap, so a folder that exactly fits is not marked as cut
        // short.
        if (!cutShort && (content.isEmpty() || listing->files.size() >= answer.data->total))
            co_return std::nullopt;
        // A page that brings nothing new repeats one before: its server ignores the start.
        if (cutShort || names.full() || taken.isEmpty()) {
            ORV_LOG(function, QStringLiteral("the listing stops at %1 entries").arg(listing->files.size()));
            listing->extent = DriveListExtent::cutShort;
            co_return std::nullopt;
        }
    }
    // Reached when 100 pages, at most 100000 entries, still fell short of the server's total.
    ORV_LOG(function, QStringLiteral("the listing stops after %1 pages").arg(maxPages));
    listing->extent = DriveListExtent::cutShort;
    co_return std::nullopt;
}

} // namespace orvane
