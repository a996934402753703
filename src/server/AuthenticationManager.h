#pragma once

#include "core/net/NetworkUtility.h"
#include "server/DeviceCodeRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

class QNetworkAccessManager;

namespace orvane {

struct AuthenticationManagerOptions
{
    // The current time; empty means the system clock.
    std::function<QDateTime()> now;
    // How the waits between two token requests are spent; empty means NetworkUtility::sleepFor.
    NetworkUtility::Sleeper sleep;
    // Lets plain http through when the host is a loopback address. Only tests set it: the
    // authorization servers are otherwise reached over https alone.
    bool allowPlainHttpOnLoopback = false;
};

// Signs the device in to a media-server vendor account with the OAuth 2.0 device
// authorization grant: asks for a device code, publishes the user code and the address the
// user opens elsewhere, polls until the user has approved, and keeps the token per source
// type in the credential store. Tokens can later be refreshed and revoked.
//
// Lives on the GUI thread, where its published state is written and its requests run.
// The authorization-server addresses and the client id are preferences without a built-in
// value; an operation for a source type without a usable server fails with
// AuthError::networkError and sends nothing.
class AuthenticationManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating NOTIFY isAuthenticatingChanged)
    Q_PROPERTY(QString userCode READ userCode NOTIFY currentAuthStateChanged)
    Q_PROPERTY(QString verificationUri READ verificationUri NOTIFY currentAuthStateChanged)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY currentAuthStateChanged)
    Q_PROPERTY(QString authError READ authErrorDescription NOTIFY authErrorChanged)

public:
    // Preference keys: the base addresses of the two authorization servers and the OAuth
    // client id sent with every request.
    inline static const QString embyServerKey = QStringLiteral("app.auth.emby.server");
    inline static const QString jellyfinServerKey = QStringLiteral("app.auth.jellyfin.server");
    inline static const QString clientIdKey = QStringLiteral("app.auth.client-id");

    inline static const QString succeededNotification = QStringLiteral("AuthenticationSucceeded");

    explicit AuthenticationManager(AuthenticationManagerOptions options = {}, QObject* parent = nullptr);
    ~AuthenticationManager() override;

    bool isAuthenticating() const { return isAuthenticating_; }
    // The sign-in in progress or last finished.
    const std::optional<DeviceCodeAuthState>& currentAuthState() const { return currentAuthState_; }
    // The failure that ended the last polling (an AuthError, a URLError for a failed transfer,
    // or the JSON library's exception for an undecodable answer); null when there is none.
    std::exception_ptr authError() const { return authError_; }

    QString userCode() const;
    QString verificationUri() const;
    bool isPolling() const;
    // The AuthError case name or a short description of another failure; empty when none.
    QString authErrorDescription() const;

    // Asks for a device code and publishes the new state; polling does not start by itself.
    // Cancels a polling loop that is still running.
    QCoro::Task<DeviceCodeResponse> initiateDeviceCodeFlow(MediaSourceType service);
    // Polls the token endpoint for the current state, replacing a loop already running.
    void startPolling();
    void stopPolling();

    void storeToken(const AuthToken& token, MediaSourceType service);
    // Read through the store's asynchronous form: the keyring answers over the session bus,
    // and waiting for it here must not run the GUI thread's events inside this call.
    QCoro::Task<std::optional<AuthToken>> getToken(MediaSourceType service) const;
    // Trades the stored refresh token for a new token and stores that.
    QCoro::Task<AuthToken> refreshToken(MediaSourceType service);
    // Revokes the stored access token and then forgets it; nothing stored sends nothing.
    QCoro::Task<void> revokeToken(MediaSourceType service);

    // The credential store key of a source type's token.
    static QString tokenKey(MediaSourceType service);

Q_SIGNALS:
    void isAuthenticatingChanged();
    void currentAuthStateChanged();
    void authErrorChanged();

private:
    using FormFields = QList<std::pair<QString, QString>>;

    struct Answer
    {
        int status = 0;
        QByteArray body;
    };

    QCoro::Task<void> pollForToken(DeviceCodeAuthState authState, std::stop_token stop);

    QCoro::Task<DeviceCodeResponse> requestDeviceCode(MediaSourceType service);
    QCoro::Task<AuthToken> requestToken(QString deviceCode, MediaSourceType service, std::stop_token stop);
    QCoro::Task<AuthToken> requestRefresh(QString refreshToken, MediaSourceType service);
    QCoro::Task<void> requestRevocation(QString token, MediaSourceType service);
    // POSTs the client id followed by `fields` as a form to the path below the source type's
    // authorization server. Throws AuthError, URLError, or CancellationError once `stop` is
    // triggered or the manager is going away.
    QCoro::Task<Answer> post(MediaSourceType service, QString path, FormFields fields, std::stop_token stop);
    QUrl endpoint(MediaSourceType service, const QString& path) const;

    void setAuthenticating(bool value);
    void setAuthError(std::exception_ptr error);
    void setPolling(bool value);
    // The polling loop ends by itself: not authenticating, not polling, and the error.
    void endPolling(std::exception_ptr error);

    const AuthenticationManagerOptions options_;
    QNetworkAccessManager* const network_;
    // Triggered when the manager goes away, so that no request resumes into it.
    std::stop_source lifetime_;
    // The running polling loop, if any.
    std::optional<std::stop_source> pollingTask_;

    bool isAuthenticating_ = false;
    std::optional<DeviceCodeAuthState> currentAuthState_;
    std::exception_ptr authError_;
};

} // namespace orvane
