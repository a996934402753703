/*
 * Signs in to OneDrive with an authorization code and reads, lists and writes files through Graph.
 * auth() stores one pending sign-in and returns the address to open; the redirect's state claims
 * it, and redeem() trades the code for tokens that go to the listener. File calls pass through
 * graphRequest(), which asks authorization() for the header value, and that renews an expired
 * token first. Answers are parsed on pool threads, while the pending sign-in and the running
 * refresh are plain state without locks. Waiting coroutines hold the object through
 * shared_from_this(), so a shared_ptr must own it.
 */
#include "drives/ORVXOneDriveApi.h"

#include "core/net/HTTPMakerV2.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/UserDefaults.h"
#include "drives/DriveActions.h"
#include "drives/DriveManager.h"

#include <QCryptographicHash>
#include <QFuture>
#include <QJsonObject>
#include <QPromise>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <nlohmann/json.hpp>

#include <cmath>

#ifndef ORVANE_ONEDRIVE_CLIENT_ID
// Only a fallback: a build that defines the macro beforehand keeps its own value.
#define ORVANE_ONEDRIVE_CLIENT_ID ""
#endif

namespace orvane {

// Sent with the authorize address and again with each token request, which must name the same
// redirect. Its last segment is the kind that ORVXDriveHelper::resolve() looks for.
const QString ORVXOneDriveApi::redirectUri = QStringLiteral("orvane://drive/onedrive");

namespace {

// "offline_access" asks for a refresh token, which runRefresh() needs.
const QString scope = QStringLiteral("Files.ReadWrite offline_access");

// The sign-in handed out last; GUI thread only.
std::optional<OneDrivePendingSignIn>& pendingSignIn()
{
    static std::optional<OneDrivePendingSignIn> pending;
    return pending;
}

// Draws each character from the system's secure generator. bounded(62) gives 0 to 61, so the
// terminating zero at index 62 is never picked.
QString randomText(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]));
    return text;
}

// The S256 challenge: the verifier's SHA-256 digest in URL-safe base64 without padding, so 32
// bytes become 43 characters. Latin-1 loses nothing, as randomText() draws only ASCII.
QString challengeOf(const QString& verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Keeps the scheme, host and port of `base` and replaces its path and query. The path must arrive
// percent-encoded: TolerantMode keeps "%20" as it is, where decoded mode would turn it into
// "%2520".
QUrl withPath(QUrl base, const QByteArray& encoded)
{
    base.setPath(QString::fromLatin1(encoded), QUrl::TolerantMode);
    base.setQuery(QString());
    return base;
}

// What a token request brought: the reply object, or why there is none.
struct TokenReply
{
    std::optional<QJsonObject> object;
    QString error;
};

// One token request through the older layer's maker. Ends on every path.
QCoro::Task<TokenReply> tokenRequest(QUrl endpoint, QByteArray form)
{
    // Shared because QPromise can only be moved, while `answer` is copied into the callback below.
    const auto promise = std::make_shared<QPromise<TokenReply>>();
    promise->start();
    QFuture<TokenReply> future = promise->future();
    // Must run once per request. The result goes in before finish(), since a finished promise
    // takes no more results.
    const auto answer = [promise](TokenReply reply) {
        promise->addResult(std::move(reply));
        promise->finish();
    };
    const ORVXHTTPModel model(
        endpoint.toString(QUrl::FullyEncoded), QStringLiteral("POST"), std::nullopt,
        QVariantMap{{QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")}},
        QVariant(form));
    const auto maker = HTTPMakerV2::sharedInstance();
    const std::optional<HTTPRequest> request = maker->makeRequest(model);
    if (!request) {
        answer({std::nullopt, QStringLiteral("the token address is not usable")});
    } else {
        // A transport or parser error is told first, then JSON that is not an object. The HTTP
        // status is not looked at, so an error object from the service reaches the caller as an
        // ordinary reply.
        maker->request(*request, [answer](std::optional<HTTPResponse>, std::optional<QJsonDocument> json,
                                          std::optional<HTTPMakerError> error) {
            if (error) {
                // The parser's description may quote the answer: only the kind is told.
                answer({std::nullopt, error->kind == HTTPMakerError::Kind::invalidJSON
                                          ? QStringLiteral("the answer is not JSON")
                                          : error->description});
            } else if (!json || !json->isObject()) {
                answer({std::nullopt, QStringLiteral("the answer is no object")});
            } else {
                answer({json->object(), QString()});
            }
        });
    }
    // An unusable address, or a callback that ran at once, has already finished the future, and
    // then there is nothing to wait for.
    if (!future.isFinished())
        co_await future;
    co_return future.result();
}

// An error code of a remote answer as a log line may carry it: one short line.
QString logWord(const QString& text)
{
    // simplified() turns line breaks into blanks, so remote text cannot begin a log line of its
    // own.
    return text.simplified().left(80);
}

// The reply's "expires_in" when it is an integer.
std::optional<qint64> integerMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // JSON numbers are read as doubles: 3600 and 3600.0 give 3600, while 3599.5 gives nothing, as
    // does the text "3600". The bound lies just below 2^53, up to which a double holds each whole
    // number exactly.
    const double number = value.toDouble();
    if (number != std::trunc(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<QString> textMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // A missing member, null or a number all count as absent; an empty text counts as present.
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The reply as the listener takes it: whole numbers stay integers.
QVariantMap dictionaryOf(const QJsonObject& object)
{
    QVariantMap dictionary;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (const auto integer = integerMember(object, it.key()))
            dictionary.insert(it.key(), *integer);
        else
            dictionary.insert(it.key(), it.value().toVariant());
    }
    return dictionary;
}

// Parses a Graph answer into exactly one outcome: graphError for an "error" object, record for a
// readable body, or failure with a text for the log. It touches no shared state, so it can run on
// a pool thread. The parse_error handler has to stand before the general one, which would catch it
// too and pass on its text.
template <typename Record>
OneDriveGraphReading<Record> readGraph(const QByteArray& body)
{
    OneDriveGraphReading<Record> reading;
    try {
        const auto json = nlohmann::ordered_json::parse(body.toStdString());
        const auto error = json.is_object() ? json.find("error") : json.end();
        // An "error" that is null or a plain text does not count, and the body is then read as a
        // record.
        if (error != json.end() && error->is_object()) {
            // The error object may lack its code or hold anything in it.
            const auto code = error->find("code");
            // The placeholder keeps graphError set when no code is given, because callers
            // recognise a Graph error by the optional holding a value.
            reading.graphError = code != error->end() && code->is_string()
                                     ? logWord(QString::fromStdString(code->get<std::string>()))
                                     : QStringLiteral("(none)");
            return reading;
        }
        reading.record = json.get<Record>();
    } catch (const nlohmann::json::parse_error& error) {
        // Its text quotes the answer, which may hold addresses that grant access.
        reading.failure = QStringLiteral("the answer is not JSON (byte %1)").arg(error.byte);
    } catch (const std::exception& error) {
        // Members that are missing or of the wrong type end here, as exceptions thrown by the
        // record's conversion.
        reading.failure = QString::fromUtf8(error.what());
    }
    return reading;
}

template <typename Record>
QFuture<OneDriveGraphReading<Record>> readOnPool(const QByteArray& body)
{
    // run() stores its own copy of the body, so the task does not depend on the caller's buffer.
    return QtConcurrent::run(&readGraph<Record>, body);
}

// The default for saveRenewed. Secrets are stored for any drive handed in, but the list is saved
// only when it contains that drive.
void saveToDriveList(const std::shared_ptr<OneDrive>& drive)
{
    drive->storeSecrets();
    DriveManager& list = DriveManager::shared();
    if (list.drives().contains(std::static_pointer_cast<Drive>(drive)))
        list.save();
}

} // namespace

// Reads the preferences anew on each call, so a changed address counts from the next call on. A
// preference that is not set leaves the member's default alone.
OneDriveEndpoints OneDriveEndpoints::standard()
{
    OneDriveEndpoints endpoints;
    endpoints.clientId = QStringLiteral(ORVANE_ONEDRIVE_CLIENT_ID);
    const UserDefaults& preferences = UserDefaults::standard();
    if (const auto identity = preferences.string(QStringLiteral("drive.onedrive.identity")))
        endpoints.identity = QUrl(*identity);
    if (const auto graph = preferences.string(QStringLiteral("drive.onedrive.graph")))
        endpoints.graph = QUrl(*graph);
    return endpoints;
}

bool OneDriveEndpoints::accepts(const QUrl& url) const
{
    return isAcceptedDriveAddress(url, allowPlainHttpOnLoopback);
}

bool OneDriveEndpoints::isGraph(const QUrl& url) const
{
    return url.scheme() == graph.scheme() && url.host().compare(graph.host(), Qt::CaseInsensitive) == 0 &&
           url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
               graph.port(graph.scheme() == QLatin1String("https") ? 443 : 80);
}

ORVXOneDriveApi::ORVXOneDriveApi(std::shared_ptr<OneDrive> drive, OneDriveEndpoints endpoints)
    : drive(std::move(drive))
    , endpoints_(std::move(endpoints))
{
    // runRefresh() calls saveRenewed without testing it, so it must be filled here; a function
    // supplied by the caller is kept.
    if (!endpoints_.saveRenewed)
        endpoints_.saveRenewed = &saveToDriveList;
}

QByteArray ORVXOneDriveApi::formBody(const QMap<QString, QString>& pairs)
{
    // Form values are encoded whole: a "+", "&" or "=" in a code or token reaches the
    // server as itself.
    QByteArrayList encoded;
    // Only the values are encoded: "a+b=" under "code" becomes "code=a%2Bb%3D". The keys go out as
    // they are and must be plain names. QMap iterates in key order, so the same pairs give the
    // same body.
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        encoded.append(it.key().toUtf8() + '=' + QUrl::toPercentEncoding(it.value()));
    return encoded.join('&');
}

QString ORVXOneDriveApi::auth(const OneDriveEndpoints& endpoints,
                              std::shared_ptr<ORVXOneDriveAction> listener)
{
    // Tested before anything is stored, so a refused call leaves an earlier pending sign-in in
    // place.
    if (endpoints.clientId.isEmpty() || !endpoints.accepts(endpoints.identity))
        return QString();
    // The state ties the redirect to this sign-in. The verifier stays here until redeem() sends
    // it; the address carries only its hash.
    OneDrivePendingSignIn signIn{randomText(32), randomText(64), std::move(listener)};
    // Without a listener of its own the sign-in falls back on the registered one, looked up now
    // and not when the redirect arrives.
    if (!signIn.listener)
        signIn.listener = BeanContainer::shared().getBean<ORVXOneDriveAction>();
    const QMap<QString, QString> pairs = {
        {QStringLiteral("client_id"), endpoints.clientId},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), scope},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("state"), signIn.state},
        {QStringLiteral("code_challenge"), challengeOf(signIn.verifier)},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
    };
    // The query character set: the redirect keeps its ":" and "/", the scope's blank is "%20".
    QByteArrayList encoded;
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        encoded.append(it.key().toUtf8() + '=' + QUrl::toPercentEncoding(it.value(), "!$&'()*+,;=:@/?"));
    const QUrl address = withPath(endpoints.identity, "/common/oauth2/v2.0/authorize");
    // There is one slot: a second auth() replaces the first sign-in, whose redirect then matches
    // nothing.
    pendingSignIn() = std::move(signIn);
    // The query is joined on as text, after the URL is written out, so the escapes chosen above
    // stay as they are.
    return address.toString(QUrl::FullyEncoded) + QLatin1Char('?') + QString::fromLatin1(encoded.join('&'));
}

// Hands the pending sign-in over once. A wrong or empty state leaves it in place, so a stray
// redirect does not end a sign-in that is still under way.
std::optional<OneDrivePendingSignIn> ORVXOneDriveApi::takePendingSignIn(const QString& state)
{
    std::optional<OneDrivePendingSignIn>& pending = pendingSignIn();
    if (!pending || state.isEmpty() || pending->state != state)
        return std::nullopt;
    std::optional<OneDrivePendingSignIn> taken = std::move(pending);
    // Moving from an optional leaves it holding a moved-from value; without the reset
    // hasPendingSignIn() would still say true.
    pending.reset();
    return taken;
}

bool ORVXOneDriveApi::hasPendingSignIn()
{
    return pendingSignIn().has_value();
}

// Trades the code and its verifier for tokens. The outcome reaches the caller through
// signIn.listener alone: the returned text is empty on each path, and a failure is only logged.
// Code, sign-in and endpoints are taken by value because they must outlast the wait.
QCoro::Task<QString> ORVXOneDriveApi::redeem(QString code, OneDrivePendingSignIn signIn,
                                             OneDriveEndpoints endpoints)
{
    const QString function = QStringLiteral("redeem(code:)");
    const QMap<QString, QString> pairs = {
        {QStringLiteral("client_id"), endpoints.clientId},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code"), code},
        {QStringLiteral("code_verifier"), signIn.verifier},
    };
    const QUrl endpoint = withPath(endpoints.identity, "/common/oauth2/v2.0/token");
    // The full token address is tested, after the path is put in, and nothing is sent if it is
    // refused.
    if (endpoints.clientId.isEmpty() || !endpoints.accepts(endpoint)) {
        ORV_LOG(function, QStringLiteral("error: sign-in is not configured"));
        co_return QString();
    }
    auto requesting = tokenRequest(endpoint, formBody(pairs));
    const TokenReply reply = co_await std::move(requesting);
    ORV_LOG(function, QStringLiteral("token reply arrived"));
    if (!reply.object) {
        ORV_LOG(function, QStringLiteral("error: ") + reply.error);
        co_return QString();
    }
    // A whole "expires_in" marks a reply that carries tokens; an error reply is logged by its
    // "error" text instead.
    const std::optional<qint64> expiresIn = integerMember(*reply.object, QStringLiteral("expires_in"));
    if (!expiresIn) {
        ORV_LOG(function,
                QStringLiteral("the reply holds no tokens (error: %1)")
                    .arg(logWord(textMember(*reply.object, QStringLiteral("error")).value_or(QString()))));
        co_return QString();
    }
    // signInReply() returns nothing only when "expires_in" is unusable, which was ruled out above,
    // so its result can be dereferenced.
    if (signIn.listener)
        signIn.listener->onedriveReadyUpdate(*signInReply(*reply.object, endpoints.now));
    co_return QString();
}

// Renews the token with at most one request at a time. Callers that arrive during a run wait for
// that run, since a second request would send the same refresh token, which the service may
// already have replaced. Success is not reported; it shows only in the drive's record.
QCoro::Task<> ORVXOneDriveApi::refresh()
{
    const auto self = shared_from_this();
    if (refreshing_) {
        QFuture<void> joined = refreshing_->future();
        co_await joined;
        co_return;
    }
    const auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Set before runRefresh() starts, as its body runs at once up to the first wait.
    refreshing_ = promise;
    auto running = runRefresh();
    co_await std::move(running);
    // Cleared before finish() wakes the waiting callers: one that calls refresh() again then
    // starts a new run instead of joining the one that just ended.
    refreshing_.reset();
    promise->finish();
}

QCoro::Task<> ORVXOneDriveApi::runRefresh()
{
    const QString function = QStringLiteral("refresh()");
    // The local pointer keeps the same record for the whole run, even if `drive` changes during
    // the wait.
    const std::shared_ptr<OneDrive> record = drive;
    if (!record)
        co_return;
    const QMap<QString, QString> pairs = {
        {QStringLiteral("client_id"), endpoints_.clientId},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), record->auth.refresh_token},
    };
    const QUrl endpoint = withPath(endpoints_.identity, "/common/oauth2/v2.0/token");
    if (!endpoints_.accepts(endpoint))
        co_return;
    auto requesting = tokenRequest(endpoint, formBody(pairs));
    const TokenReply reply = co_await std::move(requesting);
    ORV_LOG(function, QStringLiteral("token reply arrived"));
    if (!reply.object) {
        ORV_LOG(function, QStringLiteral("error: ") + reply.error);
        co_return;
    }
    // On false the record is untouched, so the old tokens stay and nothing is saved.
    if (!takeRenewal(record->auth, *reply.object, endpoints_.now)) {
        ORV_LOG(function,
                QStringLiteral("the reply holds no access token (error: %1)")
                    .arg(logWord(textMember(*reply.object, QStringLiteral("error")).value_or(QString()))));
        co_return;
    }
    // Saved at once, because a replaced refresh token that was lost would leave only the old one,
    // which may no longer work.
    endpoints_.saveRenewed(record);
}

// Gives the Authorization value, such as "Bearer abc", renewing the token first when it has
// expired. A failed renewal is not noticed here: the old token is returned, and the request made
// with it shows the result.
QCoro::Task<QString> ORVXOneDriveApi::authorization()
{
    const auto self = shared_from_this();
    const std::shared_ptr<OneDrive> record = drive;
    if (!record)
        co_return QString();
    // The stored secrets must be in the record before its tokens are read or renewed.
    auto loading = record->secretsLoaded();
    co_await std::move(loading);
    // expires_at counts seconds and the clock gives milliseconds: 1700000000 is compared as
    // 1700000000000. The token is renewed only once that moment has passed.
    if (endpoints_.now().toMSecsSinceEpoch() > record->auth.expires_at * 1000) {
        auto refreshing = refresh();
        co_await std::move(refreshing);
    }
    co_return record->auth.token_type + QLatin1Char(' ') + record->auth.access_token;
}

std::optional<QVariantMap> ORVXOneDriveApi::signInReply(const QJsonObject& reply,
                                                        const OneDriveAuth::Clock& now)
{
    const std::optional<qint64> expiresIn = integerMember(reply, QStringLiteral("expires_in"));
    if (!expiresIn)
        return std::nullopt;
    QVariantMap dictionary = dictionaryOf(reply);
    // "expires_in" is relative to the arrival of the reply, so it is turned into a fixed moment
    // while that is still now. The insert replaces an "expires_at" the reply may hold itself.
    dictionary.insert(QStringLiteral("expires_at"), OneDriveAuth::expiresAt(*expiresIn, now));
    return dictionary;
}

bool ORVXOneDriveApi::takeRenewal(OneDriveAuth& auth, const QJsonObject& reply,
                                  const OneDriveAuth::Clock& now)
{
    const std::optional<qint64> expiresIn = integerMember(reply, QStringLiteral("expires_in"));
    const std::optional<QString> accessToken = textMember(reply, QStringLiteral("access_token"));
    // Expiry and token change together, or the record would claim a fresh token it lacks.
    if (!expiresIn || !accessToken)
        return false;
    auth.expires_at = OneDriveAuth::expiresAt(*expiresIn, now);
    auth.access_token = *accessToken;
    // The service may rotate the refresh token; the old one then stops working.
    if (const auto refreshToken = textMember(reply, QStringLiteral("refresh_token")))
        auth.refresh_token = *refreshToken;
    // Type and scope are optional in a renewal; when absent, the record keeps the earlier ones.
    if (const auto tokenType = textMember(reply, QStringLiteral("token_type")))
        auth.token_type = *tokenType;
    if (const auto granted = textMember(reply, QStringLiteral("scope")))
        auth.scope = *granted;
    return true;
}

OneDriveGraphReading<OneDriveListChildrenResponse> ORVXOneDriveApi::readListing(const QByteArray& body)
{
    return readGraph<OneDriveListChildrenResponse>(body);
}

// Addresses an item by path between colons: "/Docs" with ":/children" gives
// "/v1.0/me/drive/root:/Docs:/children", and an empty suffix names the item itself. The root's
// children have an address of their own without colons.
QUrl ORVXOneDriveApi::itemUrl(const QString& path, const QString& suffix) const
{
    if (path == QLatin1String("/") && suffix == QLatin1String(":/children"))
        return withPath(endpoints_.graph, "/v1.0/me/drive/root/children");
    return withPath(endpoints_.graph, "/v1.0/me/drive/root:" + encodedPath(path) + suffix.toUtf8());
}

// Sends one request, to Graph or to an address Graph handed out. With `authorized` it adds the
// drive's token; without, the address has to grant access by itself. Refusals made here come back
// as an answer with only its error set.
QCoro::Task<DriveHttpAnswer> ORVXOneDriveApi::graphRequest(QUrl url, QByteArray verb, bool authorized,
                                                           QMap<QByteArray, QByteArray> headers,
                                                           QByteArray body, qint64 maxBody)
{
    const auto self = shared_from_this();
    // Tested before the token is fetched, so a refused address causes no renewal.
    if (!endpoints_.accepts(url))
        co_return DriveHttpAnswer{.error = QStringLiteral("the address is not accepted")};
    QNetworkRequest request(url);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    if (authorized) {
        auto authorizing = authorization();
        const QString value = co_await std::move(authorizing);
        // The token text comes from a remote reply, so it is tested before it becomes a header
        // value.
        if (!isHeaderSafe(value))
            co_return DriveHttpAnswer{.error = QStringLiteral("the token cannot be sent")};
        request.setRawHeader("Authorization", value.toUtf8());
    }
    DriveHttpLimits limits = endpoints_.limits;
    // maxBody can only lower the general limit: with a limit of 100, a maxBody of 200 still leaves
    // 100. Zero or less means no bound of its own.
    if (maxBody > 0)
        limits.maxBody = std::min(limits.maxBody, maxBody);
    auto sending = sendDriveRequest(manager_, request, verb, body, limits);
    DriveHttpAnswer answer = co_await std::move(sending);
    co_return answer;
}

QCoro::Task<std::optional<QList<OneDriveFileItem>>> ORVXOneDriveApi::listFiles(QString path)
{
    const auto self = shared_from_this();
    auto listing = listFolder(path);
    OneDriveListing folder = co_await std::move(listing);
    // Only a failure gives nothing; a listing that was cut short still returns its entries,
    // without its extent.
    if (folder.failure)
        co_return std::nullopt;
    co_return std::move(folder.items);
}

// Fetches and judges one page. The order of the tests matters: a missing answer comes first, then
// Graph's own error object, which says more than the status, then the status, and last a body that
// cannot be read.
QCoro::Task<ORVXOneDriveApi::Page> ORVXOneDriveApi::readPage(QUrl url)
{
    const auto self = shared_from_this();
    const QString function = QStringLiteral("listFiles(path:)");
    auto sending = graphRequest(url, "GET", true, {}, {}, endpoints_.limits.pageBound());
    const DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred) {
        ORV_LOG(function, QStringLiteral("no answer: ") + answer.error);
        co_return Page{.failure = DriveFailure::of(answer)};
    }
    // Parsed on a pool thread, so a long page does not hold up the calling thread.
    auto reading = QtConcurrent::run(&ORVXOneDriveApi::readListing, answer.body);
    OneDriveGraphReading<OneDriveListChildrenResponse> listed = co_await reading;
    if (listed.graphError) {
        ORV_LOG(function, QStringLiteral("Graph answered error %1").arg(*listed.graphError));
        co_return Page{.failure = DriveFailure::of(answer)};
    }
    if (!answer.isSuccess()) {
        ORV_LOG(function, QStringLiteral("Graph answered status %1").arg(answer.status) +
                              (listed.failure.isEmpty() ? QString() : QStringLiteral(": ") + listed.failure));
        co_return Page{.failure = DriveFailure::of(answer)};
    }
    // The status was a success here, so the failure is named directly and not derived from the
    // answer.
    if (!listed.record) {
        ORV_LOG(function, listed.failure);
        co_return Page{.failure = DriveFailure{DriveFailure::Kind::serverFailed}};
    }
    // A page without "value" counts as empty, and its next link is still passed on.
    co_return Page{.items = listed.record->value.value_or(QList<OneDriveFileItem>()),
                   .nextLink = std::move(listed.record->nextLink)};
}

// Collects the folder page by page until there is no next link. Only a failing first page makes
// the whole listing fail; whatever goes wrong later keeps the entries gathered so far and records
// in `extent` why they may not be all.
QCoro::Task<OneDriveListing> ORVXOneDriveApi::listFolder(QString path)
{
    const auto self = shared_from_this();
    const QString function = QStringLiteral("listFiles(path:)");
    OneDriveListing listing;
    ListedNames names(endpoints_.limits.maxEntries);
    QSet<QUrl> asked;
    // The first page's first item and size: a server that sends the whole folder in every
    // answer starts its second page with them again.
    QString firstName;
    qsizetype firstSize = 0;
    QUrl url = itemUrl(path, QStringLiteral(":/children"));
    for (int page = 0; page < maxPages; ++page) {
        // Noted before the request, so a page whose next link points to itself is recognised
        // below.
        asked.insert(url);
        auto reading = readPage(url);
        Page answer = co_await std::move(reading);
        if (answer.failure && page > 0) {
            // A later page is asked once more; then the listing goes without it and says so.
            auto again = readPage(url);
            answer = co_await std::move(again);
            if (answer.failure) {
                ORV_LOG(function,
                        QStringLiteral("page %1 failed twice; the listing ends before it").arg(page + 1));
                listing.extent = DriveListExtent::pageMissing;
                co_return listing;
            }
        }
        if (answer.failure)
            co_return OneDriveListing{.failure = answer.failure};
        if (page == 0 && !answer.items.isEmpty()) {
            firstName = answer.items.constFirst().name;
            firstSize = answer.items.size();
        }
        // Both signs are needed: a first page larger than the service sends, and a second that
        // starts with the same name. The listing then already holds the folder, so `extent` is
        // left alone as on the normal end.
        if (page == 1 && firstSize > servicePageSize && !answer.items.isEmpty() &&
            answer.items.constFirst().name == firstName) {
            ORV_LOG(
                function,
                QStringLiteral("every page holds the whole folder of %1 items").arg(listing.items.size()));
            co_return listing;
        }
        qsizetype added = 0;
        for (OneDriveFileItem& item : answer.items) {
            // Tested before each item, so only an item that finds no room marks the listing as cut
            // short. A folder whose last item fills the list still ends normally.
            if (names.full()) {
                ORV_LOG(function,
                        QStringLiteral("the listing stops at %1 entries").arg(listing.items.size()));
                listing.extent = DriveListExtent::cutShort;
                co_return listing;
            }
            // Only admitted names are counted in `added`, which tells further down whether the
            // page brought anything new.
            if (names.admit(item.name)) {
                listing.items.append(std::move(item));
                ++added;
            }
        }
        if (!answer.nextLink)
            co_return listing;
        // The list is full and more pages exist, so the next request is spared.
        if (names.full()) {
            ORV_LOG(function, QStringLiteral("the listing stops at %1 entries").arg(listing.items.size()));
            listing.extent = DriveListExtent::cutShort;
            co_return listing;
        }
        // graphRequest() adds the token for any accepted address, so the test for the Graph host
        // has to be made here.
        const QUrl next(*answer.nextLink, QUrl::StrictMode);
        // The token goes only to the Graph host itself.
        if (!endpoints_.isGraph(next) || !endpoints_.accepts(next)) {
            ORV_LOG(function, QStringLiteral("a next page on another host is not followed"));
            listing.extent = DriveListExtent::cutShort;
            co_return listing;
        }
        // A next page asked before, or a page that brought nothing new, goes round in a
        // circle: the listing ends there.
        if (asked.contains(next) || (added == 0 && !answer.items.isEmpty())) {
            ORV_LOG(function, QStringLiteral("the next pages repeat; the listing stops at %1 entries")
                                  .arg(listing.items.size()));
            listing.extent = DriveListExtent::cutShort;
            co_return listing;
        }
        url = next;
    }
    // Reached only when maxPages pages were read and the last one still named another.
    ORV_LOG(function, QStringLiteral("the listing stops after %1 pages").arg(maxPages));
    listing.extent = DriveListExtent::cutShort;
    co_return listing;
}

// Takes two requests: the item's description, which holds a download address, and then the bytes
// from that address. Each failure gives nothing, with the reason kept to the log where there is
// one.
QCoro::Task<std::optional<QByteArray>> ORVXOneDriveApi::read(QString path)
{
    const auto self = shared_from_this();
    const QString function = QStringLiteral("read(path:)");
    auto sending = graphRequest(itemUrl(path, QString()), "GET", true);
    const DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred)
        co_return std::nullopt;
    // The status is not tested before parsing, so that an error answer can still yield Graph's
    // error code for the log.
    auto reading = readOnPool<OneDriveFileResponse>(answer.body);
    const OneDriveGraphReading<OneDriveFileResponse> item = co_await reading;
    if (!item.record) {
        ORV_LOG(function, item.graphError ? QStringLiteral("Graph answered error %1").arg(*item.graphError)
                                          : item.failure);
        co_return std::nullopt;
    }
    // The download address grants access by itself: it gets no Authorization header.
    auto downloading = graphRequest(QUrl(item.record->downloadUrl, QUrl::StrictMode), "GET", false);
    const DriveHttpAnswer download = co_await std::move(downloading);
    if (!download.isSuccess()) {
        ORV_LOG(function, download.transferred
                              ? QStringLiteral("the download was answered %1").arg(download.status)
                              : download.error);
        co_return std::nullopt;
    }
    co_return download.body;
}

// Uploads in two requests: one opens an upload session, the other sends all the data as a single
// fragment to the session's address. The graphRequest() limits apply to both.
QCoro::Task<bool> ORVXOneDriveApi::write(QString path, QByteArray data)
{
    const auto self = shared_from_this();
    const QString function = QStringLiteral("write(path:data:)");
    if (data.isEmpty()) {
        // "Bytes 0--1/0" is no range: an empty file cannot go up in one fragment.
        ORV_LOG(function, QStringLiteral("nothing to upload: the data is empty"));
        co_return false;
    }
    auto opening = graphRequest(itemUrl(path, QStringLiteral(":/createUploadSession")), "POST", true);
    const DriveHttpAnswer session = co_await std::move(opening);
    if (!session.transferred)
        co_return false;
    auto reading = readOnPool<OneDriveUploadResponse>(session.body);
    const OneDriveGraphReading<OneDriveUploadResponse> upload = co_await reading;
    if (!upload.record) {
        ORV_LOG(function, upload.graphError
                              ? QStringLiteral("Graph answered error %1").arg(*upload.graphError)
                              : upload.failure);
        co_return false;
    }
    const qint64 n = data.size();
    // The end of the range is inclusive: 5 bytes give "Bytes 0-4/5".
    const QByteArray range = "Bytes 0-" + QByteArray::number(n - 1) + '/' + QByteArray::number(n);
    // Sent without the token, as the session address grants access by itself.
    auto sending = graphRequest(QUrl(upload.record->uploadUrl, QUrl::StrictMode), "PUT", false,
                                {{"Content-Range", range}}, data);
    const DriveHttpAnswer answer = co_await std::move(sending);
    // The finished item is answered with 200 or 201. Another success status, such as 202 for a
    // fragment after which more are expected, does not count as uploaded.
    const bool uploaded = answer.transferred && (answer.status == 200 || answer.status == 201);
    // The status only: the answer describes the item, download address included.
    ORV_LOG(function, answer.transferred ? QStringLiteral("upload answered %1").arg(answer.status)
                                         : QStringLiteral("upload failed: ") + answer.error);
    co_return uploaded;
}

// Runs read() for callers that are not coroutines. The completion, if given, is called once on
// success and failure alike, with nothing for a failure.
void ORVXOneDriveApi::readWithPath(const QString& path,
                                   std::function<void(std::optional<QByteArray>)> completion)
{
    [](std::shared_ptr<ORVXOneDriveApi> api, QString path,
       std::function<void(std::optional<QByteArray>)> completion) -> QCoro::Task<> {
        // The coroutine's own `api` pointer keeps the object alive until the completion has run,
        // even if the caller lets go of it.
        auto reading = api->read(path);
        std::optional<QByteArray> bytes = co_await std::move(reading);
        if (completion)
            completion(std::move(bytes));
    }(shared_from_this(), path, std::move(completion));
}

void ORVXOneDriveApi::writeWithPath(const QString& path, const QByteArray& data,
                                    std::function<void(bool)> completion)
{
    // Path and data are parameters by value, copied into the coroutine frame, since the caller's
    // references may be gone after the first wait.
    [](std::shared_ptr<ORVXOneDriveApi> api, QString path, QByteArray data,
       std::function<void(bool)> completion) -> QCoro::Task<> {
        auto writing = api->write(path, data);
        const bool written = co_await std::move(writing);
        if (completion)
            completion(written);
    }(shared_from_this(), path, data, std::move(completion));
}

} // namespace orvane
