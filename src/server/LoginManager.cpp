#include "server/LoginManager.h"

#include <QCoreApplication>

#include "core/net/WebService.h"
#include "core/platform/Log.h"
#include "core/storage/CredentialStore.h"
#include "model/SiteManager.h"
#include "server/ServerApiCompat.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <utility>

namespace orvane {

namespace {

const QString loginFunction = QStringLiteral("login(server:username:password:siteName:serverType:)");

QCoro::Task<> waitOneSecond()
{
    co_await QCoro::sleepFor(std::chrono::seconds(1));
}

QCoro::Task<QString> fetchPageTitle(QString url)
{
    WebService service;
    co_return co_await service.fetchTitle(std::move(url));
}

// Carries one value from a callback, called once on any thread, to a coroutine. When the
// callback is dropped without having been called, the coroutine gets nothing instead of
// waiting for ever.
template <typename T>
struct Handoff
{
    Handoff()
    {
        auto promise = std::make_shared<QPromise<T>>();
        future = promise->future();
        promise->start();
        deliver = [promise](T value) {
            promise->addResult(std::move(value));
            promise->finish();
        };
    }

    // Resumes on the thread that awaits.
    QCoro::Task<std::optional<T>> received()
    {
        // Awaited as a future without value: a future dropped unanswered has none to give.
        const QFuture<void> finished(future);
        co_await finished;
        if (future.resultCount() == 0)
            co_return std::nullopt;
        co_return future.result();
    }

    QFuture<T> future;
    // Holds the only reference to the promise: hand it over with std::move.
    std::function<void(T)> deliver;
};

// Hands on the first of several values that race (an answer, a give-up, a cancel); the later
// ones find nothing left to deliver. Callable from any thread.
template <typename T>
class FirstOnly
{
public:
    explicit FirstOnly(std::function<void(T)> deliver)
        : deliver_(std::move(deliver))
    {}

    void operator()(T value)
    {
        std::function<void(T)> deliver;
        {
            const std::lock_guard lock(mutex_);
            deliver = std::exchange(deliver_, nullptr);
        }
        if (deliver)
            deliver(std::move(value));
    }

private:
    std::mutex mutex_;
    std::function<void(T)> deliver_;
};

} // namespace

SiteModel::SiteType siteType(ServerType type)
{
    switch (type) {
    case ServerType::emby:
        return SiteModel::SiteType::emby;
    case ServerType::jellyfin:
        return SiteModel::SiteType::jellyfin;
    }
    return SiteModel::SiteType::emby;
}

LoginManager& LoginManager::shared()
{
    static LoginManager instance(SiteManager::shared());
    return instance;
}

LoginManager::LoginManager(SiteManager& siteManager, Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , siteManager_(siteManager)
    , dependencies_(std::move(dependencies))
{
    if (!dependencies_.facades)
        dependencies_.facades = &makeServerApiCompat;
    if (!dependencies_.wait)
        dependencies_.wait = &waitOneSecond;
    if (!dependencies_.titleFetcher)
        dependencies_.titleFetcher = &fetchPageTitle;
    if (!dependencies_.giveUp)
        dependencies_.giveUp = signInTimeout;
    connect(&siteManager_, &SiteManager::currentSiteIdChanged, this, &LoginManager::currentUsernameChanged);
    connect(&siteManager_, &SiteManager::sitesChanged, this, &LoginManager::currentUsernameChanged);
    // A site made current, switched to or deleted elsewhere (the account page) counts too.
    connect(&siteManager_, &SiteManager::currentSiteIdChanged, this,
            [this] { setIsLoggedIn(siteManager_.currentSite() != nullptr); });
    checkLoginStatus();
}

LoginManager::~LoginManager() = default;

QString LoginManager::currentUsername() const
{
    if (const std::shared_ptr<SiteModel> site = siteManager_.currentSite())
        return site->username;
    return QCoreApplication::translate("Orvane", "未登录用户");
}

void LoginManager::checkLoginStatus()
{
    siteManager_.fetchSitesSync();
    setIsLoggedIn(siteManager_.currentSite() != nullptr);
}

QCoro::Task<LoginResult> LoginManager::login(QString server, QString username, QString password,
                                             QString siteName, ServerType serverType)
{
    // The user name is no secret; the password never reaches the log.
    log::write(QStringLiteral("Starting login process for user: ") + username);
    setIsLoggingIn(true);
    clearError();

    if (server.isEmpty() || username.isEmpty())
        co_return fail(LoginError::unknownError(QStringLiteral("Empty credentials provided")));

    try {
        co_await dependencies_.wait();
    } catch (...) {
        // A wait cut short changes nothing: the attempt goes on.
    }

    const SignInAnswer answer = co_await signIn(serverType, server, username, password);
    if (answer.cancelled) {
        ORV_LOG(loginFunction, QStringLiteral("Login cancelled"));
        setIsLoggingIn(false);
        co_return LoginResult::failure(LoginError::unknownError(QStringLiteral("Cancelled")));
    }
    // The server's own refusal, not a generic failure: the form tells a wrong password from
    // an unreachable host.
    if (answer.error)
        co_return fail(LoginErrorClassifier::classify(answer.error));
    if (!answer.session)
        co_return fail(LoginError::unknownError(QStringLiteral("Invalid response from server")));

    // Only what the record is: its fields hold the access token.
    ORV_LOG(loginFunction,
            QStringLiteral("login data: <ORVXSiteModel: 0x%1>").arg(quintptr(&*answer.session), 0, 16));

    const QString name = co_await candidateName(server, siteName);
    const LoginResult stored =
        co_await storeSite(server, username, password, name, serverType, *answer.session);
    if (!stored.succeeded())
        co_return stored;

    setIsLoggedIn(true);
    setIsLoggingIn(false);
    log::write(QStringLiteral("Login state updated to: ") +
               (isLoggedIn_ ? QStringLiteral("true") : QStringLiteral("false")));
    ORV_LOG(loginFunction, QStringLiteral("Login successful, updating state"));
    co_return LoginResult::success();
}

void LoginManager::startLogin(const QString& server, const QString& username, const QString& password,
                              const QString& siteName, int serverType)
{
    const bool known = serverType == int(ServerType::emby) || serverType == int(ServerType::jellyfin);
    if (!known) {
        setIsLoggingIn(true);
        clearError();
        fail(LoginError::unknownError(QStringLiteral("Unknown server type")));
        Q_EMIT loginFinished(false);
        return;
    }
    // The manager outlives its attempts (see the class), so the result always finds it.
    QCoro::connect(login(server, username, password, siteName, ServerType(serverType)), this,
                   [this](const LoginResult& result) { Q_EMIT loginFinished(result.succeeded()); });
}

QCoro::Task<LoginManager::SignInAnswer> LoginManager::signIn(ServerType serverType, QString server,
                                                             QString username, QString password)
{
    // A facade of its own, registered nowhere, gone with the attempt.
    const std::shared_ptr<ServerApiCompat> facade =
        dependencies_.facades(siteType(serverType), {{QStringLiteral("url"), server}});
    if (!facade)
        co_return SignInAnswer{};

    Handoff<SignInAnswer> answer;
    // The server's answer, the give-up and the viewer's cancel race; the first one counts. A
    // give-up or a cancel also stops the facade's request, so that its connection closes
    // instead of going on taking whatever the server sends.
    const auto first = std::make_shared<FirstOnly<SignInAnswer>>(std::move(answer.deliver));
    const auto request = std::make_shared<std::stop_source>();
    facade->signIn(
        {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}},
        [first](std::optional<ORVXSiteModel> session, std::exception_ptr error) {
            (*first)(SignInAnswer{std::move(session), std::move(error)});
        },
        request->get_token());
    QTimer::singleShot(*dependencies_.giveUp, this, [first, request] {
        (*first)(SignInAnswer{std::nullopt, std::make_exception_ptr(LoginError::networkTimeout())});
        request->request_stop();
    });
    cancelSignIn_ = [first, request] {
        (*first)(SignInAnswer{std::nullopt, nullptr, true});
        request->request_stop();
    };
    const std::optional<SignInAnswer> received = co_await answer.received();
    cancelSignIn_ = nullptr;
    co_return received.value_or(SignInAnswer{});
}

QCoro::Task<QString> LoginManager::candidateName(QString server, QString siteName)
{
    if (!siteName.isEmpty())
        co_return siteName;
    QString title;
    try {
        title = co_await dependencies_.titleFetcher(server);
    } catch (...) {
        // Without a title the site is named after its address.
    }
    co_return title;
}

QCoro::Task<LoginResult> LoginManager::storeSite(QString server, QString username, QString password,
                                                 QString name, ServerType serverType, ORVXSiteModel session)
{
    std::shared_ptr<SiteModel> site;
    for (const std::shared_ptr<SiteModel>& candidate : siteManager_.sites()) {
        if (candidate->serverUrl == server && candidate->username == username) {
            site = candidate;
            break;
        }
    }

    if (site) {
        siteManager_.updateSite(site, session);
    } else {
        Handoff<bool> stored;
        site = siteManager_.addSite(name, server, username, siteType(serverType), session,
                                    std::move(stored.deliver));
        co_await stored.received();
        // A site the store did not keep cannot be signed in to later.
        if (!siteManager_.site(site->id))
            co_return fail(LoginError::unknownError(QStringLiteral("The site could not be stored")));
    }

    // Also for a known site: a password changed on the server must replace the old one.
    keepPassword(site->id, password);

    siteManager_.setCurrentSite(site->id);
    if (siteManager_.currentSiteId() != site->id)
        co_return fail(LoginError::unknownError(QStringLiteral("The site could not be made current")));
    co_return LoginResult::success();
}

void LoginManager::keepPassword(const QString& siteId, const QString& password)
{
    CredentialStore::shared().putAsync(siteId, password, [siteId](bool stored) {
        if (stored)
            return;
        // The old password must not pass for the new one.
        CredentialStore::shared().removeAsync(siteId, {});
        ORV_LOG(loginFunction, QStringLiteral("Cannot keep the password of site ") + siteId);
    });
}

LoginResult LoginManager::fail(const std::exception& error)
{
    return LoginResult::failure(handleLoginError(error));
}

void LoginManager::cancelLogin()
{
    if (cancelSignIn_)
        std::exchange(cancelSignIn_, nullptr)();
}

void LoginManager::logout()
{
    if (const std::shared_ptr<SiteModel> site = siteManager_.currentSite())
        siteManager_.toggleSite(site);
    siteManager_.setCurrentSiteId(std::nullopt);
    setIsLoggedIn(false);
}

void LoginManager::switchToSite(const QString& id)
{
    siteManager_.setCurrentSite(id);
    checkLoginStatus();
}

std::optional<QString> LoginManager::currentSiteData() const
{
    const std::shared_ptr<SiteModel> site = siteManager_.currentSite();
    return site ? site->data : std::nullopt;
}

LoginError LoginManager::handleLoginError(const std::exception& error)
{
    const LoginError classified = LoginErrorClassifier::classify(error);
    setLoginError(classified);
    setShowError(true);
    setIsLoggingIn(false);
    ORV_LOG("handleLoginError(_:)", QStringLiteral("Login error classified as: ") + classified.toString());
    return classified;
}

void LoginManager::clearError()
{
    setLoginError(std::nullopt);
    setShowError(false);
}

std::optional<QString> LoginManager::errorMessage() const
{
    if (!loginError_)
        return std::nullopt;
    return LoginErrorMessages::message(*loginError_);
}

void LoginManager::setIsLoggedIn(bool value)
{
    if (isLoggedIn_ == value)
        return;
    isLoggedIn_ = value;
    Q_EMIT isLoggedInChanged();
}

void LoginManager::setIsLoggingIn(bool value)
{
    if (isLoggingIn_ == value)
        return;
    isLoggingIn_ = value;
    Q_EMIT isLoggingInChanged();
}

void LoginManager::setShowError(bool value)
{
    if (showError_ == value)
        return;
    showError_ = value;
    Q_EMIT showErrorChanged();
}

void LoginManager::setLoginError(std::optional<LoginError> value)
{
    if (loginError_ == value)
        return;
    loginError_ = std::move(value);
    Q_EMIT loginErrorChanged();
}

} // namespace orvane

#include "moc_LoginManager.cpp"
