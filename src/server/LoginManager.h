#pragma once

#include "model/SiteModel.h"
#include "server/LoginError.h"
#include "settings/RawValue.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class ServerApiCompat;
class SiteManager;

// The server software chosen in the sign-in form.
enum class ServerType
{
    emby,
    jellyfin,
};

template <>
struct RawValues<ServerType>
{
    static constexpr std::array<std::pair<ServerType, std::string_view>, 2> cases{{
        {ServerType::emby, "emby"},
        {ServerType::jellyfin, "jellyfin"},
    }};
};

// The site type a server type's sites are stored with: the one of the same name.
SiteModel::SiteType siteType(ServerType type);

// The answer of one sign-in attempt: success, or failure with the reason.
struct LoginResult
{
    // Nothing on success.
    std::optional<LoginError> error;

    static LoginResult success() { return {}; }
    static LoginResult failure(LoginError reason) { return {std::move(reason)}; }
    bool succeeded() const { return !error; }

    friend bool operator==(const LoginResult&, const LoginResult&) = default;
};

// Signs in to Emby and Jellyfin servers, keeps the signed-in server as a site of the site
// manager and publishes the state of the attempt to the sign-in form.
//
// Lives on the GUI thread; its properties change only there, and it must outlive the
// attempts it runs (the shared one lives for the process). Each attempt talks to the server
// through a facade of its own; the facade the rest of the program uses is installed by the
// site manager when the site becomes current.
class LoginManager : public QObject
{
    Q_OBJECT
    // A current site exists.
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    // An attempt is running.
    Q_PROPERTY(bool isLoggingIn READ isLoggingIn NOTIFY isLoggingInChanged)
    // The form shows the error of the last attempt.
    Q_PROPERTY(bool showError READ showError NOTIFY showErrorChanged)
    // The user text of the last attempt's error in the current locale; empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY loginErrorChanged)
    Q_PROPERTY(QString currentUsername READ currentUsername NOTIFY currentUsernameChanged)

public:
    // The facade one attempt signs in through, from "url" alone.
    using FacadeFactory = std::function<std::shared_ptr<ServerApiCompat>(
        SiteModel::SiteType kind, const QMap<QString, QString>& params)>;
    // The pause before an attempt talks to the server.
    using Wait = std::function<QCoro::Task<>()>;
    // The title of the page at an address; throws when it cannot be fetched.
    using TitleFetcher = std::function<QCoro::Task<QString>(QString url)>;

    // What an attempt uses besides the site manager; empty members get the real ones
    // (makeServerApiCompat, a one-second timer, WebService, signInTimeout).
    struct Dependencies
    {
        FacadeFactory facades;
        Wait wait;
        TitleFetcher titleFetcher;
        // How long an attempt waits for the server's answer.
        std::optional<std::chrono::milliseconds> giveUp;
    };

    // Over SiteManager::shared(), made on first use.
    static LoginManager& shared();

    // Reads the login status at once (checkLoginStatus()).
    explicit LoginManager(SiteManager& siteManager, Dependencies dependencies = {},
                          QObject* parent = nullptr);
    ~LoginManager() override;

    bool isLoggedIn() const { return isLoggedIn_; }
    bool isLoggingIn() const { return isLoggingIn_; }
    bool showError() const { return showError_; }
    const std::optional<LoginError>& loginError() const { return loginError_; }

    // The user name of the current site; "未登录用户" when there is none.
    QString currentUsername() const;

    // Reloads the site list, then isLoggedIn is whether a site is current.
    Q_INVOKABLE void checkLoginStatus();

    // One sign-in attempt; never throws. The texts are used as given. On success the server
    // is a stored, enabled, current site whose password is kept in the credential store; on
    // failure loginError and showError tell why.
    QCoro::Task<LoginResult> login(QString server, QString username, QString password, QString siteName,
                                   ServerType serverType);
    // Starts login() for a caller that cannot wait (QML) and reports its end by
    // loginFinished(). `serverType` is a ServerType value; any other number fails the
    // attempt as an unknown error.
    Q_INVOKABLE void startLogin(const QString& server, const QString& username, const QString& password,
                                const QString& siteName, int serverType);

    // How long an attempt waits for the server's answer: an address that never answers must
    // not keep the form busy for the network's own minute.
    static constexpr std::chrono::seconds signInTimeout{15};
    // Abandons the running attempt at once (Back on the form): it ends without storing
    // anything and without an error to show.
    Q_INVOKABLE void cancelLogin();

    // Disables the current site and leaves no site current.
    Q_INVOKABLE void logout();
    Q_INVOKABLE void switchToSite(const QString& id);
    // The stored session text of the current site; nothing without one.
    std::optional<QString> currentSiteData() const;

    // Publishes the classified failure of an attempt and ends the attempt; answers what was
    // published.
    LoginError handleLoginError(const std::exception& error);
    Q_INVOKABLE void clearError();
    // Nothing while there is no error; otherwise its user text in the current locale.
    std::optional<QString> errorMessage() const;
    QString errorMessageText() const { return errorMessage().value_or(QString()); }

Q_SIGNALS:
    void isLoggedInChanged();
    void isLoggingInChanged();
    void showErrorChanged();
    void loginErrorChanged();
    void currentUsernameChanged();
    // The end of an attempt started by startLogin().
    void loginFinished(bool succeeded);

private:
    // What the attempt's facade answered, on the GUI thread.
    struct SignInAnswer
    {
        std::optional<ORVXSiteModel> session;
        std::exception_ptr error;
        // The viewer gave the attempt up (cancelLogin).
        bool cancelled = false;
    };

    QCoro::Task<SignInAnswer> signIn(ServerType serverType, QString server, QString username,
                                     QString password);
    QCoro::Task<QString> candidateName(QString server, QString siteName);
    // Stores the session as the server's site, keeps the password and makes the site current;
    // a failure here ends the attempt.
    QCoro::Task<LoginResult> storeSite(QString server, QString username, QString password, QString name,
                                       ServerType serverType, ORVXSiteModel session);
    LoginResult fail(const std::exception& error);
    void keepPassword(const QString& siteId, const QString& password);

    void setIsLoggedIn(bool value);
    void setIsLoggingIn(bool value);
    void setShowError(bool value);
    void setLoginError(std::optional<LoginError> value);

    SiteManager& siteManager_;
    Dependencies dependencies_;
    bool isLoggedIn_ = false;
    bool isLoggingIn_ = false;
    bool showError_ = false;
    std::optional<LoginError> loginError_;
    // Ends the running attempt's wait for the server; empty while none waits.
    std::function<void()> cancelSignIn_;
};

} // namespace orvane
