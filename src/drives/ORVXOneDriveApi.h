#pragma once

#include "drives/DriveHttp.h"
#include "drives/OneDrive.h"
#include "drives/OneDriveFileItem.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QPromise;

namespace orvane {

class ORVXOneDriveAction;

// Where the OneDrive client signs in and reads, and as whom.
struct OneDriveEndpoints
{
    // The application id; empty when the build set none, and then nobody can sign in.
    QString clientId;
    QUrl identity{QStringLiteral("https://login.microsoftonline.com")};
    QUrl graph{QStringLiteral("https://graph.microsoft.com")};
    // For tests against a local server: plain http is then taken on 127.0.0.0/8 and localhost.
    bool allowPlainHttpOnLoopback = false;
    DriveHttpLimits limits;
    OneDriveAuth::Clock now = &QDateTime::currentDateTimeUtc;
    // Keeps a renewed token: by default the record's secrets go to the credential store and
    // the shared drive list is saved when it holds the record.
    std::function<void(const std::shared_ptr<OneDrive>&)> saveRenewed;

    // The build's application id and the hosts of the preferences "drive.onedrive.identity"
    // and "drive.onedrive.graph" (when set).
    static OneDriveEndpoints standard();

    // Whether a request may go to `url`: https, or plain http on loopback when allowed.
    bool accepts(const QUrl& url) const;
    // The same scheme, host and port as the Graph address.
    bool isGraph(const QUrl& url) const;
};

// A Graph answer read as one record, or why it could not be.
template <typename Record>
struct OneDriveGraphReading
{
    std::optional<Record> record;
    // The "code" of a Graph error object.
    std::optional<QString> graphError;
    // Why the answer did not read; quotes nothing of it.
    QString failure;
};

// The pages of a folder, or why it could not be read.
struct OneDriveListing
{
    QList<OneDriveFileItem> items;
    std::optional<DriveFailure> failure;
    // Whether the items are the whole folder.
    DriveListExtent extent = DriveListExtent::whole;
};

// A sign-in address handed out and not yet redeemed. The verifier is the PKCE secret whose
// challenge the address carries; the listener is told of the finished sign-in.
struct OneDrivePendingSignIn
{
    QString state;
    QString verifier;
    std::shared_ptr<ORVXOneDriveAction> listener;
};

// The client of one OneDrive account: sign-in with the authorization-code flow (a public
// client with PKCE), token refresh, and Graph folder listings, reads and writes. Made and
// used on the GUI thread, which alone reads and writes `drive->auth`; operations keep the
// client alive until they end. No log line carries a code, state, verifier, token or form.
class ORVXOneDriveApi : public std::enable_shared_from_this<ORVXOneDriveApi>
{
public:
    static constexpr int maxPages = 100;
    // The most items the service puts on one page of a listing that asks no page size.
    static constexpr int servicePageSize = 200;
    static const QString redirectUri; // "orvane://drive/onedrive"

    explicit ORVXOneDriveApi(std::shared_ptr<OneDrive> drive,
                             OneDriveEndpoints endpoints = OneDriveEndpoints::standard());

    std::shared_ptr<OneDrive> drive;

    // The sign-in address, with a fresh state that replaces any pending sign-in of the
    // process. The listener (the ORVXOneDriveAction registered now when none is given) is
    // kept until the redemption ends or a newer sign-in replaces it. Empty without an
    // application id or with an identity host that is not accepted.
    static QString auth(const OneDriveEndpoints& endpoints = OneDriveEndpoints::standard(),
                        std::shared_ptr<ORVXOneDriveAction> listener = {});
    // Takes the pending sign-in when `state` is its state; nothing otherwise.
    static std::optional<OneDrivePendingSignIn> takePendingSignIn(const QString& state);
    static bool hasPendingSignIn();

    // Exchanges the code for tokens and hands the reply, with "expires_at" added, to the
    // sign-in's listener. Always ends; answers "".
    static QCoro::Task<QString> redeem(QString code, OneDrivePendingSignIn signIn,
                                       OneDriveEndpoints endpoints = OneDriveEndpoints::standard());

    // Renews the access token with the refresh token. Operations that find the token
    // expired together wait for one refresh.
    QCoro::Task<> refresh();
    // "token_type access_token", renewed first when the token has run out.
    QCoro::Task<QString> authorization();

    // Every page of the folder (at most maxPages and maxListedEntries entries, each name
    // once), or why its first page failed: its HTTP status (401 after a renewal that did not
    // help is the credentials), no answer, or an answer that does not read. A next link asked
    // before, a page that brings nothing new or a cap reached ends the listing cut short; a
    // later page that fails twice ends it without that page. A first page longer than the
    // service's own that the second page starts again is the whole folder: the server sends
    // all of it in every answer.
    QCoro::Task<OneDriveListing> listFolder(QString path);
    // listFolder()'s items; nothing when it failed.
    QCoro::Task<std::optional<QList<OneDriveFileItem>>> listFiles(QString path);
    QCoro::Task<std::optional<QByteArray>> read(QString path);
    // True only when the upload was answered 200 or 201.
    QCoro::Task<bool> write(QString path, QByteArray data);
    // The same with a completion, called once on the GUI thread.
    void readWithPath(const QString& path, std::function<void(std::optional<QByteArray>)> completion);
    void writeWithPath(const QString& path, const QByteArray& data, std::function<void(bool)> completion);

    // The Graph address of "/v1.0/me/drive/root:" + path + suffix, each segment encoded;
    // "/v1.0/me/drive/root/children" for the listing of "/".
    QUrl itemUrl(const QString& path, const QString& suffix) const;

    // The form of a token request, each value percent-encoded whole.
    static QByteArray formBody(const QMap<QString, QString>& pairs);

    // The token reply of a sign-in as its listener takes it, "expires_at" added and whole
    // numbers kept as integers; nothing without an integer "expires_in".
    static std::optional<QVariantMap> signInReply(const QJsonObject& reply, const OneDriveAuth::Clock& now);
    // Takes a refresh reply into the record (the rule refresh() follows): the expiry and the
    // access token together, and a returned refresh token, token type and scope. False, and
    // the record unchanged, for a reply without an integer "expires_in" and a text
    // "access_token".
    static bool takeRenewal(OneDriveAuth& auth, const QJsonObject& reply, const OneDriveAuth::Clock& now);
    static OneDriveGraphReading<OneDriveListChildrenResponse> readListing(const QByteArray& body);

private:
    QCoro::Task<> runRefresh();
    // `maxBody` above 0 bounds the answer below the endpoints' limit.
    QCoro::Task<DriveHttpAnswer> graphRequest(QUrl url, QByteArray verb, bool authorized,
                                              QMap<QByteArray, QByteArray> headers = {}, QByteArray body = {},
                                              qint64 maxBody = 0);
    // One page of a listing with its next link, or why it failed.
    struct Page
    {
        QList<OneDriveFileItem> items;
        std::optional<QString> nextLink;
        std::optional<DriveFailure> failure;
    };
    QCoro::Task<Page> readPage(QUrl url);

    OneDriveEndpoints endpoints_;
    QNetworkAccessManager manager_;
    // The refresh under way, which later callers join.
    std::shared_ptr<QPromise<void>> refreshing_;
};

} // namespace orvane
