#pragma once

#include "drives/DriveHttp.h"
#include "drives/ORVX189Records.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

namespace orvane {

// Where the 189 cloud client signs in and reads.
struct ORVX189Endpoints
{
    QUrl web{QStringLiteral("https://cloud.189.cn")};
    QUrl login{QStringLiteral("https://open.e.189.cn")};
    // For tests against a local server: plain http is then taken on 127.0.0.0/8 and localhost.
    bool allowPlainHttpOnLoopback = false;
    DriveHttpLimits limits;
    // The service's session lives in these cookies; standard() shares one jar for the process.
    std::shared_ptr<QNetworkCookieJar> cookies = std::make_shared<QNetworkCookieJar>();

    // The hosts of the preferences "drive.189cloud.web" and "drive.189cloud.login" (when
    // set) and the process's cookie jar.
    static ORVX189Endpoints standard();

    bool accepts(const QUrl& url) const;
};

// How a sign-in ended: the session was already signed in (the login page led to the web
// host's main page), or the sign-in answer that decoded, or neither (a failure).
struct ORVX189SignIn
{
    bool alreadySignedIn = false;
    std::optional<ORVX189Response<QString>> answer;

    bool succeeded() const { return alreadySignedIn || answer.has_value(); }
};

// A folder's first page as the service answered it, or why there is none.
struct ORVX189Listing
{
    std::optional<ORVX189ListChildrenResponse> answer;
    // Why there is no answer.
    std::optional<DriveFailure> failure;
    // The folder holds more than the answer lists, or the answer held more than was asked
    // for and was cut to it.
    bool cutShort = false;
};

// An RSA public key of the key library.
using ORVX189PublicKey = std::shared_ptr<EVP_PKEY>;

// The client of the 189 cloud web service. It keeps no token: the session lives in the
// cookies of the endpoints' jar, set while signing in and sent with every later request.
// Made and used on the GUI thread; operations keep the client alive until they end, answer
// nothing on failure and never throw. No log line carries a cookie, a login-page token, a
// credential (plain or encrypted) or a play or download address.
class ORVX189DriveApi : public std::enable_shared_from_this<ORVX189DriveApi>
{
public:
    // The browser identification every request of the service's web login sends.
    static const QByteArray userAgent;

    explicit ORVX189DriveApi(ORVX189Endpoints endpoints = ORVX189Endpoints::standard());
    virtual ~ORVX189DriveApi() = default;
    ORVX189DriveApi(const ORVX189DriveApi&) = delete;
    ORVX189DriveApi& operator=(const ORVX189DriveApi&) = delete;

    // The web login: the login page, then the application and encryption configurations,
    // then the credentials, encrypted, posted. Answers the decoded sign-in answer; nothing
    // when the session is already signed in or a step failed (signIn() tells them apart).
    QCoro::Task<std::optional<ORVX189Response<QString>>> auth(QString username, QString password);
    virtual QCoro::Task<ORVX189SignIn> signIn(QString username, QString password);
    // The entries of the one page of a folder a listing asks for.
    static constexpr int pageSize = 60;

    // The first page (pageSize entries, most recently changed first) of a folder, or why it
    // could not be read. An answer holding more than pageSize entries is cut to them, unless
    // its count says it holds the whole folder: then it is kept up to maxListedEntries.
    virtual QCoro::Task<ORVX189Listing> listFolder(qint64 id);
    // listFolder()'s answer alone.
    QCoro::Task<std::optional<ORVX189ListChildrenResponse>> listFiles(qint64 id);
    // The play address of a video file.
    virtual QCoro::Task<std::optional<QString>> link(qint64 id);
    // A file's stream address, else its download address.
    virtual QCoro::Task<std::optional<QString>> info(qint64 id);

    // The lower-case hex of the text's UTF-8 bytes encrypted under the Base64 key; "" when
    // that fails.
    QString encrypt(const QString& text, const QString& publicKey) const;
    std::optional<QString> rsaEncrypt(const QByteArray& data, const QString& publicKey) const;
    // The key of a PEM text: marker texts and line feeds are removed, the rest must be
    // strict Base64 of the DER bytes (SubjectPublicKeyInfo, or else PKCS#1).
    ORVX189PublicKey publicKey(const QString& pem) const;
    static QString hexString(const QByteArray& data);

    // An address the service answered, with "https:" in front when it starts with "//".
    static QString withScheme(const QString& address);

    const ORVX189Endpoints& endpoints() const { return endpoints_; }

private:
    // `maxBody` above 0 bounds the answer below the endpoints' limit.
    QCoro::Task<DriveHttpAnswer> send(QUrl url, QByteArray verb, QMap<QByteArray, QByteArray> headers,
                                      QByteArray body = {}, qint64 maxBody = 0);
    // A GET on the web host read as one record; failures are logged under `function` and
    // their cause is written to `failure` when given.
    template <typename Record>
    QCoro::Task<std::optional<Record>> getRecord(QString pathAndQuery, QString function,
                                                 DriveFailure* failure = nullptr, qint64 maxBody = 0);
    QUrl webAddress(const QString& pathAndQuery) const;
    QUrl loginAddress(const QString& path) const;

    ORVX189Endpoints endpoints_;
    QNetworkAccessManager manager_;
};

} // namespace orvane
