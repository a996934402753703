/*
 * Signs in to a cloud drive's web service and asks it for folder listings and file addresses, as
 * coroutines over HTTP. Requests go through send(), which checks the address and applies the
 * limits; the listing and address calls go through getRecord(), which also decodes the answer on
 * the thread pool and logs failures. Sign-in fetches the login page, posts for two configurations,
 * then submits the RSA-encrypted credentials. The session it gains lives in the cookie jar, which
 * standard() shares across the process, so later calls depend on that jar and not on a returned
 * token.
 */
#include "drives/ORVX189DriveApi.h"

#include "core/net/URLHelpers.h"
#include "core/platform/Log.h"
#include "core/storage/UserDefaults.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace orvane {

const QByteArray ORVX189DriveApi::userAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/126.0.0.0 Safari/537.36 Edg/126.0.0.0";

namespace {

// rsaEncrypt() wraps a bare key in these markers and publicKey() strips them again, so both must
// use the same text.
const QString beginMarker = QStringLiteral("-----BEGIN PUBLIC KEY-----");
const QString endMarker = QStringLiteral("-----END PUBLIC KEY-----");

// The service's listing asks always carry this value; it changes nothing on our side.
const QString listingQuery =
    QStringLiteral("noCache=0.9764056784249009&pageSize=%2&pageNum=1&mediaType=0&folderId=%1"
                   "&iconOption=5&orderBy=lastOpTime&descending=true");

// Keeps scheme, host and port only. A path configured on an endpoint is therefore dropped, and
// callers append their own path starting with a slash.
QString hostOrigin(const QUrl& url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

// The key library's last error, as one line.
QString keyLibraryError()
{
    // Takes the oldest entry of this thread's error queue and drops the rest, so leftovers cannot
    // appear in the report of a later failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("unknown error");
    // The library cuts the text to the size given and terminates it, so a long message is
    // shortened and never overruns the buffer.
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// A header value taken from an address the service redirected to: decoded query items may
// hold line breaks, which must not reach the request.
QByteArray headerValue(const QString& text)
{
    return isHeaderSafe(text) ? text.toUtf8() : QByteArray();
}

// Decodes away from the calling thread, since a listing can be large. The byte array is handed
// over by value, so the task does not depend on the caller's answer staying alive.
template <typename Record>
QFuture<ORVX189Reading<Record>> read189OnPool(const QByteArray& body)
{
    return QtConcurrent::run(&decode189Answer<Record>, body);
}

} // namespace

ORVX189Endpoints ORVX189Endpoints::standard()
{
    // One jar for the process: a sign-in's session serves every later client.
    static const auto processCookies = std::make_shared<QNetworkCookieJar>();
    // The jar is shared, but the addresses are read from the preferences on each call: a changed
    // preference reaches clients made afterwards, not those already holding their endpoints.
    ORVX189Endpoints endpoints;
    endpoints.cookies = processCookies;
    const UserDefaults& preferences = UserDefaults::standard();
    if (const auto web = preferences.string(QStringLiteral("drive.189cloud.web")))
        endpoints.web = QUrl(*web);
    if (const auto login = preferences.string(QStringLiteral("drive.189cloud.login")))
        endpoints.login = QUrl(*login);
    return endpoints;
}

bool ORVX189Endpoints::accepts(const QUrl& url) const
{
    return isAcceptedDriveAddress(url, allowPlainHttpOnLoopback);
}

// Endpoints without a jar get one of their own, so such a client shares its session with nobody
// unless its endpoints are copied afterwards.
ORVX189DriveApi::ORVX189DriveApi(ORVX189Endpoints endpoints)
    : endpoints_(std::move(endpoints))
{
    if (!endpoints_.cookies)
        endpoints_.cookies = std::make_shared<QNetworkCookieJar>();
    // Setting the jar makes the manager its parent, which would delete it along with the manager.
    // The parent is cleared right after, leaving the shared pointers as sole owners; without that
    // the jar would be freed twice.
    manager_.setCookieJar(endpoints_.cookies.get());
    // The jar is shared with other clients and outlives this one.
    endpoints_.cookies->setParent(nullptr);
}

QUrl ORVX189DriveApi::webAddress(const QString& pathAndQuery) const
{
    // Strict parsing repairs nothing, so the path and query must arrive already percent-encoded; a
    // stray character makes the whole address invalid.
    return QUrl(hostOrigin(endpoints_.web) + pathAndQuery, QUrl::StrictMode);
}

QUrl ORVX189DriveApi::loginAddress(const QString& path) const
{
    return QUrl(hostOrigin(endpoints_.login) + path, QUrl::StrictMode);
}

// Sends one request and returns its answer. An address that is not accepted yields an answer
// holding only an error, and nothing reaches the network.
QCoro::Task<DriveHttpAnswer> ORVX189DriveApi::send(QUrl url, QByteArray verb,
                                                   QMap<QByteArray, QByteArray> headers, QByteArray body,
                                                   qint64 maxBody)
{
    // Keeps the client alive until the coroutine ends, because the transfer runs on manager_ and
    // the caller may drop its last reference while it is suspended. The other coroutines hold
    // themselves the same way.
    const auto self = weak_from_this().lock();
    if (!endpoints_.accepts(url))
        co_return DriveHttpAnswer{.error = QStringLiteral("the address is not accepted")};
    QNetworkRequest request(url);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    // The login page leads from the web host to the login host and back: redirects are
    // followed to any host, never from https down to http.
    DriveHttpLimits limits = endpoints_.limits;
    // A caller can only lower the configured bound: with a limit of 8 MB, asking for 2 MB gives 2
    // and asking for 20 leaves 8. Zero or less means no wish of its own.
    if (maxBody > 0)
        limits.maxBody = std::min(limits.maxBody, maxBody);
    auto sending =
        sendDriveRequest(manager_, request, verb, body, limits, QNetworkRequest::NoLessSafeRedirectPolicy);
    DriveHttpAnswer answer = co_await std::move(sending);
    co_return answer;
}

// Fetches an address on the web host and decodes the body as the given record. Nothing is returned
// when the transfer or the decoding fails; the cause is logged under the caller's function name
// and written to failure, which may be null and is left alone on success.
template <typename Record>
QCoro::Task<std::optional<Record>> ORVX189DriveApi::getRecord(QString pathAndQuery, QString function,
                                                              DriveFailure* failure, qint64 maxBody)
{
    const auto self = weak_from_this().lock();
    auto sending =
        send(webAddress(pathAndQuery), "GET",
             {{"Accept", "application/json;charset=UTF-8"}, {"User-Agent", userAgent}}, {}, maxBody);
    const DriveHttpAnswer answer = co_await std::move(sending);
    if (!answer.transferred) {
        ORV_LOG(function, answer.error);
        if (failure)
            *failure = DriveFailure::of(answer);
        co_return std::nullopt;
    }
    auto reading = read189OnPool<Record>(answer.body);
    const ORVX189Reading<Record> read = co_await reading;
    // Decoding decides, not the status: an error status whose body still decodes as the record
    // counts as an answer.
    if (!read.record) {
        // A refusal's status names the cause when its body is no record.
        ORV_LOG(function, answer.isSuccess()
                              ? read.failure
                              : QStringLiteral("answered status %1: ").arg(answer.status) + read.failure);
        // A success status with an undecodable body is put down to the server; otherwise the kind
        // of failure is derived from the status.
        if (failure)
            *failure = answer.isSuccess() ? DriveFailure{DriveFailure::Kind::serverFailed}
                                          : DriveFailure::of(answer);
    }
    co_return read.record;
}

// Passes on the service's answer alone, so nothing is returned both for a failed sign-in and for a
// session that was already signed in. Callers that must tell these apart use signIn().
QCoro::Task<std::optional<ORVX189Response<QString>>> ORVX189DriveApi::auth(QString username, QString password)
{
    auto signingIn = signIn(std::move(username), std::move(password));
    const ORVX189SignIn outcome = co_await std::move(signingIn);
    co_return outcome.answer;
}

// Runs the steps strictly in order, since each needs what the one before brought: the tokens from
// the login page's final address, then the two configurations, then the submit. A step that yields
// no usable record ends the sign-in with an empty outcome.
QCoro::Task<ORVX189SignIn> ORVX189DriveApi::signIn(QString username, QString password)
{
    const auto self = weak_from_this().lock();
    const QString function = QStringLiteral("auth(username:password:)");

    const QString webOrigin = hostOrigin(endpoints_.web);
    // The return address is itself a query value, so its colon and slashes are encoded too;
    // otherwise strict parsing or the service could read them as part of the outer address.
    auto loginPage =
        send(webAddress(QStringLiteral("/api/portal/loginUrl.action?redirectURL=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(webOrigin + "/main.action"))),
             "GET", {});
    const DriveHttpAnswer page = co_await std::move(loginPage);
    // Where the login page ended after its redirects carries the sign-in's tokens.
    const QMap<QString, QString> items = queryParameters(page.url);
    const QString lt = items.value(QStringLiteral("lt"));
    const QString reqId = items.value(QStringLiteral("reqId"));
    const QString appId = items.value(QStringLiteral("appId"));
    const QString pageAddress = page.url.isEmpty() ? QString() : page.url.toString(QUrl::FullyEncoded);
    // With a valid session in the jar the login page redirects straight to the main page, and no
    // credentials are sent. The comparison covers the full encoded address, so an added query
    // would not match.
    if (pageAddress == webAddress(QStringLiteral("/web/main")).toString(QUrl::FullyEncoded))
        co_return ORVX189SignIn{.alreadySignedIn = true};

    // The same headers go with all three posts. The referer is the address where the login page
    // ended, and a token that is not fit for a header is sent empty.
    const QMap<QByteArray, QByteArray> headers{
        {"lt", headerValue(lt)},
        {"reqId", headerValue(reqId)},
        {"referer", pageAddress.toUtf8()},
        {"origin", hostOrigin(endpoints_.login).toUtf8()},
        {"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"},
        {"User-Agent", userAgent},
    };

    auto configPost = send(loginAddress(QStringLiteral("/api/logbox/oauth2/appConf.do")), "POST", headers,
                           formBody(appConfigForm(appId)));
    const DriveHttpAnswer configAnswer = co_await std::move(configPost);
    std::optional<ORVX189Response<ORVX180AppConfig>> config;
    // Only a completed transfer is decoded; a failed one leaves config empty and ends in the same
    // branch as an undecodable body.
    if (configAnswer.transferred) {
        auto reading = read189OnPool<ORVX189Response<ORVX180AppConfig>>(configAnswer.body);
        const ORVX189Reading<ORVX189Response<ORVX180AppConfig>> read = co_await reading;
        config = read.record;
    }
    if (!config) {
        ORV_LOG(function, QStringLiteral("failed parse config"));
        co_return ORVX189SignIn{};
    }
    ORV_LOG(function, describe189(*config));

    auto encryptPost = send(loginAddress(QStringLiteral("/api/logbox/config/encryptConf.do")), "POST",
                            headers, formBody(encryptConfigForm(appId)));
    const DriveHttpAnswer encryptAnswer = co_await std::move(encryptPost);
    std::optional<ORVX189Response<ORVX180EncryptConfig>> encryption;
    if (encryptAnswer.transferred) {
        auto reading = read189OnPool<ORVX189Response<ORVX180EncryptConfig>>(encryptAnswer.body);
        const ORVX189Reading<ORVX189Response<ORVX180EncryptConfig>> read = co_await reading;
        encryption = read.record;
    }
    if (!encryption) {
        ORV_LOG(function, QStringLiteral("failed parse encrypt"));
        co_return ORVX189SignIn{};
    }
    ORV_LOG(function, describe189(*encryption));
    // An answer can decode and still carry no data, so both are checked here, before the
    // dereferences below.
    if (!config->data || !encryption->data)
        co_return ORVX189SignIn{};

    const ORVX180EncryptConfig& keys = *encryption->data;
    // The service supplies the prefix and the key together; the prefix goes in front of the hex
    // cipher text and is not encrypted itself.
    const QString encryptedUser = keys.pre + encrypt(username, keys.pubKey);
    const QString encryptedPassword = keys.pre + encrypt(password, keys.pubKey);
    auto submit = send(loginAddress(QStringLiteral("/api/logbox/oauth2/loginSubmit.do")), "POST", headers,
                       formBody(signInForm(appId, *config->data, encryptedUser, encryptedPassword)));
    const DriveHttpAnswer submitted = co_await std::move(submit);
    if (!submitted.transferred)
        co_return ORVX189SignIn{};
    auto submitReading = read189OnPool<ORVX189Response<QString>>(submitted.body);
    const ORVX189Reading<ORVX189Response<QString>> answer = co_await submitReading;
    if (!answer.record)
        co_return ORVX189SignIn{};
    // Whether the service accepted the credentials shows only in the cookies it set.
    ORV_LOG(function, QStringLiteral("the sign-in answer arrived and decoded"));
    co_return ORVX189SignIn{.answer = answer.record};
}

// Drops the failure and the cut-short mark of listFolder(), so a partial listing looks like a full
// one here.
QCoro::Task<std::optional<ORVX189ListChildrenResponse>> ORVX189DriveApi::listFiles(qint64 id)
{
    auto listing = listFolder(id);
    ORVX189Listing folder = co_await std::move(listing);
    co_return std::move(folder.answer);
}

QCoro::Task<ORVX189Listing> ORVX189DriveApi::listFolder(qint64 id)
{
    const auto self = weak_from_this().lock();
    const QString function = QStringLiteral("listFiles(id:)");
    DriveFailure failure;
    // The first arg() fills %1, the folder, and the second fills %2, the page size, although %2
    // stands earlier in the text. Swapping the calls would ask for the wrong folder.
    auto reading = getRecord<ORVX189ListChildrenResponse>(QStringLiteral("/api/open/file/listFiles.action?") +
                                                              listingQuery.arg(id).arg(pageSize),
                                                          function, &failure, endpoints_.limits.pageBound());
    std::optional<ORVX189ListChildrenResponse> answer = co_await std::move(reading);
    if (!answer)
        co_return ORVX189Listing{.failure = failure};
    ORV_LOG(function, describe189(*answer));
    ORVX189FileChildren& children = answer->fileListAO;
    const qsizetype listed = children.folderList.size() + children.fileList.size();
    // An answer longer than the page asked for whose count says it holds the whole folder is
    // the listing, up to the cap; past the page asked for, any other is not taken.
    const bool whole = children.count > 0 && children.count <= listed;
    // With a cap of 200, a count of 250 with 30 folders and 220 files is whole, so kept is 200:
    // all 30 folders stay and 170 files. The same entries under a count of 300 are not whole, and
    // kept is pageSize.
    const qsizetype kept = whole ? std::min<qsizetype>(listed, endpoints_.limits.maxEntries) : pageSize;
    const bool longer = listed > kept;
    if (longer) {
        // The folders first, then the files.
        children.folderList.resize(std::min<qsizetype>(children.folderList.size(), kept));
        // Relies on the folder list having been trimmed already: the files get the room the
        // folders left, which is zero when the folders alone fill it.
        children.fileList.resize(
            std::min<qsizetype>(children.fileList.size(), kept - children.folderList.size()));
        ORV_LOG(function,
                QStringLiteral("an answer of %1 entries is taken as its first %2").arg(listed).arg(kept));
    }
    // Only the first page is ever requested, so a count above the entries received means the
    // folder holds more than this listing, even if nothing was trimmed.
    const bool cutShort = longer || children.count > listed;
    co_return ORVX189Listing{.answer = std::move(answer), .cutShort = cutShort};
}

// Returns the play address of a file, or nothing when the request or its decoding failed.
QCoro::Task<std::optional<QString>> ORVX189DriveApi::link(qint64 id)
{
    const auto self = weak_from_this().lock();
    const QString function = QStringLiteral("link(id:)");
    auto reading = getRecord<ORVX189VideoPlayInfo>(
        QStringLiteral("/api/portal/getNewVlcVideoPlayUrl.action?fileId=%1&type=2").arg(id), function);
    const std::optional<ORVX189VideoPlayInfo> play = co_await std::move(reading);
    if (!play)
        co_return std::nullopt;
    // The address grants access by itself: only that one came is logged.
    ORV_LOG(function, QStringLiteral("a play address arrived"));
    co_return withScheme(play->normal.url);
}

QCoro::Task<std::optional<QString>> ORVX189DriveApi::info(qint64 id)
{
    const auto self = weak_from_this().lock();
    const QString function = QStringLiteral("info(id:)");
    auto reading = getRecord<ORVX189FileInfo>(
        QStringLiteral("/api/portal/getFileInfo.action?fileId=%1").arg(id), function);
    const std::optional<ORVX189FileInfo> file = co_await std::move(reading);
    if (!file)
        co_return std::nullopt;
    ORV_LOG(function, file->videoUrl ? QStringLiteral("a stream address arrived")
                                     : QStringLiteral("a download address arrived"));
    // The stream address wins when the service sent one; the download address is the fallback.
    co_return withScheme(file->videoUrl.value_or(file->downloadUrl));
}

QString ORVX189DriveApi::withScheme(const QString& address)
{
    return address.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + address : address;
}

QString ORVX189DriveApi::encrypt(const QString& text, const QString& publicKey) const
{
    // Failure turns into an empty string here; rsaEncrypt() keeps the difference and has logged
    // the cause.
    return rsaEncrypt(text.toUtf8(), publicKey).value_or(QString());
}

// Encrypts with PKCS#1 v1.5 padding and returns lowercase hex. The padding takes at least 11
// bytes, so a 2048-bit key accepts up to 245 bytes and gives 512 hex digits; longer input fails.
// The padding is random, so the same text encrypts differently each time.
std::optional<QString> ORVX189DriveApi::rsaEncrypt(const QByteArray& data, const QString& publicKey) const
{
    const ORVX189PublicKey key =
        this->publicKey(beginMarker + QLatin1Char('\n') + publicKey + QLatin1Char('\n') + endMarker);
    if (!key) {
        log::write(QStringLiteral("Failed to add public key"));
        return std::nullopt;
    }
    const std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                         &EVP_PKEY_CTX_free);
    const auto* input = reinterpret_cast<const unsigned char*>(data.constData());
    size_t length = 0;
    QByteArray cipher;
    // The chain stops at the first failure. The first encrypt call has no output buffer and only
    // reports the size needed, the comma expression then makes room, and the second call writes
    // the cipher text.
    const bool encrypted =
        context && EVP_PKEY_encrypt_init(context.get()) > 0 &&
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0 &&
        EVP_PKEY_encrypt(context.get(), nullptr, &length, input, size_t(data.size())) > 0 &&
        (cipher.resize(qsizetype(length)),
         EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length, input,
                          size_t(data.size())) > 0);
    if (!encrypted) {
        log::write(QStringLiteral("Failed to encrypt data: ") + keyLibraryError());
        return std::nullopt;
    }
    // The size reported first is an upper bound; the second call sets length to the bytes actually
    // written, and any surplus must not reach the hex text.
    cipher.resize(qsizetype(length));
    return hexString(cipher);
}

// Reads an RSA public key from PEM text or from its bare base64 body, and returns an empty pointer
// on failure. The returned pointer owns the key and frees it.
ORVX189PublicKey ORVX189DriveApi::publicKey(const QString& pem) const
{
    QString text = pem;
    text.remove(beginMarker).remove(endMarker).remove(QLatin1Char('\n'));
    // Strict: a space, a carriage return or any other stray character fails the key.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toUtf8(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QByteArray& der = *decoded;
    const auto* start = reinterpret_cast<const unsigned char*>(der.constData());
    const unsigned char* cursor = start;
    // The service's bytes are taken as sent: a SubjectPublicKeyInfo, or else a bare PKCS#1 key.
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &cursor, long(der.size()));
    if (!key) {
        // The parser may move the cursor, so the second attempt is set back to the first byte.
        cursor = start;
        key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, long(der.size()));
    }
    // The first form can hold other key types, such as elliptic curve. Those are freed and
    // refused, because RSA padding is set on the key later.
    if (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    if (!key) {
        log::write(QStringLiteral("Error creating public key: ") + keyLibraryError());
        return {};
    }
    // When the second form succeeded, the failed first attempt has left an error in the queue;
    // clearing it keeps it out of the report of a later failure.
    ERR_clear_error();
    return ORVX189PublicKey(key, &EVP_PKEY_free);
}

QString ORVX189DriveApi::hexString(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex());
}

} // namespace orvane
