/*
 * Signs in to a media server by the OAuth device-code flow and keeps, refreshes and revokes the
 * resulting tokens. initiateDeviceCodeFlow must succeed before startPolling, since it publishes
 * the state that the polling loop copies. Every request goes through post, which finds the
 * server's address and client id in the user defaults and turns transport failures into
 * exceptions. Two stop sources end work early: pollingTask_ for the current loop and lifetime_ for
 * everything when the object goes. After a wait, code checks for a stop before it touches members
 * again.
 */
#include "server/AuthenticationManager.h"

#include "core/net/CancellationError.h"
#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
#include "core/net/URLError.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/StoredSecret.h"
#include "core/storage/UserDefaults.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace orvane {

namespace {

using namespace std::chrono_literals;

// Bounds a stall without progress; the deadline in answerLimits bounds the whole transfer, however
// steadily it trickles.
constexpr auto requestTimeout = 60s;
// The device-code and token answers are a few hundred bytes of JSON; a server sending more,
// or still sending after two minutes, is cut off.
constexpr net::ReplyLimits answerLimits{.maxBytes = 1024 * 1024, .deadline = 120s};
constexpr qint64 minimumInterval = 1;
constexpr qint64 maximumInterval = 60;
constexpr qint64 slowDownStep = 5;

// The token endpoint asked us to poll less often ("slow_down"). Never leaves this file.
struct SlowDown
{};

// Keeps a server's interval from causing a busy loop or an endless wait: 0 becomes 1 second and 90
// becomes 60.
std::chrono::seconds clampedInterval(qint64 seconds)
{
    return std::chrono::seconds(std::clamp(seconds, minimumInterval, maximumInterval));
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// application/x-www-form-urlencoded: UTF-8, percent-escaped, a blank written as "+".
QByteArray formEncode(const QString& text)
{
    // The blank is exempted from escaping and replaced afterwards. A literal plus has become %2B
    // by then, so the two cannot be confused: "a+b c" gives "a%2Bb+c".
    return text.toUtf8().toPercentEncoding(" ").replace(' ', '+');
}

// Names and values are escaped before joining, so an "&" or "=" inside a value cannot split a
// field.
QByteArray formBody(const QList<std::pair<QString, QString>>& fields)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : fields)
        pairs.append(formEncode(name) + '=' + formEncode(value));
    return pairs.join('&');
}

// Qt's errors that only restate an HTTP status which did arrive: 4xx as content errors (400
// as an invalid protocol operation) and 5xx as server errors. The token endpoint answers its
// own errors with 400, so these are answers to read, not failed transfers.
bool reportsStatus(QNetworkReply::NetworkError error)
{
    // Qt numbers its content errors from 201 and its server errors from 401, so dividing by 100
    // gives 2 or 4. The invalid protocol operation is 302 and is named separately, because the
    // rest of its family, such as an unknown protocol, comes with no answer.
    const int family = static_cast<int>(error) / 100;
    return family == 2 || family == 4 || error == QNetworkReply::ProtocolInvalidOperationError;
}

bool isLoopback(const QUrl& url)
{
    // Only the literal name or a literal address counts. QHostAddress does not resolve names, so
    // any other host name gives a null address, which is not loopback.
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// What a failure is called in the log and in the published error. The parser's own message
// quotes the answer, which may hold a token, so it is not repeated.
QString describe(std::exception_ptr error)
{
    // No error gives an empty text, which is what authErrorDescription returns while nothing has
    // failed.
    if (!error)
        return {};
    try {
        // Rethrowing is the way to look inside an exception_ptr. parse_error derives from
        // std::exception, so its handler has to come first or the parser's message would be used.
        std::rethrow_exception(error);
    } catch (const nlohmann::json::parse_error&) {
        return QStringLiteral("the answer is not JSON");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString serviceName(MediaSourceType service)
{
    return rawValue(service);
}

} // namespace

AuthenticationManager::AuthenticationManager(AuthenticationManagerOptions options, QObject* parent)
    : QObject(parent)
    , options_([&options] {
        // Fills in the real clock and sleep where the caller gave none, so the polling code can
        // call both without checking. The options are completed before they are moved into the
        // member.
        if (!options.now)
            options.now = &QDateTime::currentDateTimeUtc;
        if (!options.sleep)
            options.sleep = &NetworkUtility::sleepFor;
        return std::move(options);
    }())
    , network_(new QNetworkAccessManager(this))
{}

AuthenticationManager::~AuthenticationManager()
{
    // Requests still under way are aborted now and end with CancellationError; the
    // coroutines waiting on them resume later and touch nothing of this object.
    if (pollingTask_)
        pollingTask_->request_stop();
    // Reaches the requests that belong to no polling loop, such as a refresh. It has to happen in
    // the destructor's body: the callbacks abort replies of network_, a child object that
    // QObject's destructor deletes afterwards.
    lifetime_.request_stop();
}

QString AuthenticationManager::userCode() const
{
    // Empty until a device code has been received. The end of polling does not clear the state, so
    // the code stays readable afterwards.
    return currentAuthState_ ? currentAuthState_->userCode : QString();
}

QString AuthenticationManager::verificationUri() const
{
    return currentAuthState_ ? currentAuthState_->verificationURI : QString();
}

bool AuthenticationManager::isPolling() const
{
    return currentAuthState_ && currentAuthState_->isPolling;
}

QString AuthenticationManager::authErrorDescription() const
{
    return describe(authError_);
}

// One entry per service, shared by storeToken, getToken and revokeToken: a new sign-in replaces
// the older token. Changing the format would leave tokens already saved out of reach.
QString AuthenticationManager::tokenKey(MediaSourceType service)
{
    return QStringLiteral("auth_token_") + rawValue(service);
}

QCoro::Task<DeviceCodeResponse> AuthenticationManager::initiateDeviceCodeFlow(MediaSourceType service)
{
    ORV_LOG("initiateDeviceCodeFlow(for:)",
            QStringLiteral("Initiating device code flow for: ") + serviceName(service));
    // The old loop would keep asking for a code that is about to be replaced.
    if (pollingTask_)
        stopPolling();
    // On success this stays set after the method returns, because the user still has to approve
    // the code; the polling loop clears it when it gets a token or fails.
    setAuthenticating(true);
    setAuthError(nullptr);

    // Taken before the wait, because lifetime_ itself may be gone when the coroutine resumes.
    std::stop_token lifetime = lifetime_.get_token();
    DeviceCodeResponse response;
    std::exception_ptr failure;
    try {
        response = co_await requestDeviceCode(service);
    } catch (...) {
        // The failure is held back instead of handled here, so that the lifetime check comes first
        // and setAuthenticating is not called on a destroyed object.
        failure = std::current_exception();
    }
    if (lifetime.stop_requested())
        throw CancellationError();
    if (failure) {
        setAuthenticating(false);
        std::rethrow_exception(failure);
    }

    // The new state is built whole and replaces the former one in a single step, so listeners
    // never see a new user code beside an old expiry.
    DeviceCodeAuthState state;
    state.service = service;
    state.deviceCode = response.deviceCode;
    state.userCode = response.userCode;
    state.verificationURI = response.verificationUri;
    // Counted from the arrival of the answer by the injected clock: 900 seconds received at 12:00
    // expire at 12:15.
    state.expiresAt = options_.now().addSecs(response.expiresIn);
    state.pollingInterval = clampedInterval(response.interval);
    currentAuthState_ = std::move(state);
    Q_EMIT currentAuthStateChanged();
    co_return response;
}

void AuthenticationManager::startPolling()
{
    if (!currentAuthState_) {
        ORV_LOG("startPolling()", QStringLiteral("No auth state available for polling"));
        return;
    }
    ORV_LOG("startPolling()", QStringLiteral("Starting token polling"));
    // Calling this again replaces the running loop. The old loop holds a token of the old source,
    // so it still sees its stop after emplace has put a fresh source in place.
    if (pollingTask_)
        pollingTask_->request_stop();
    pollingTask_.emplace();
    // The loop owns its frame and ends by itself; it works on this copy of the state.
    pollForToken(*currentAuthState_, pollingTask_->get_token());
}

void AuthenticationManager::stopPolling()
{
    ORV_LOG("stopPolling()", QStringLiteral("Stopping token polling"));
    if (pollingTask_) {
        // The stop must be requested before the reset, because destroying a stop_source does not
        // stop anything. It also aborts a token request under way, through the callback in post.
        pollingTask_->request_stop();
        pollingTask_.reset();
    }
    // The cancelled loop returns without touching the published state, so the flag is cleared
    // here.
    setPolling(false);
}

// Asks for the token until it is granted, the code expires, a request fails for good or a stop is
// requested. The first request goes out at once; each pending or slow-down answer is followed by a
// wait. Any other failure, a single network error included, ends the polling.
QCoro::Task<void> AuthenticationManager::pollForToken(DeviceCodeAuthState authState, std::stop_token stop)
{
    setPolling(true);
    std::chrono::seconds interval = authState.pollingInterval;
    while (!stop.stop_requested()) {
        // Checked before each request against the local clock, so an expired code is not sent
        // again even if the server never reports it. At the exact moment of expiry one more
        // request is still made.
        if (options_.now() > authState.expiresAt) {
            ORV_LOG("pollForToken(authState:)", QStringLiteral("Device code expired"));
            endPolling(std::make_exception_ptr(AuthError(AuthError::Code::deviceCodeExpired)));
            co_return;
        }

        std::optional<AuthToken> token;
        std::exception_ptr failure;
        bool slowDown = false;
        try {
            token = co_await requestToken(authState.deviceCode, authState.service, stop);
        } catch (const SlowDown&) {
            // Kept apart from other failures, because it changes the interval and does not end the
            // loop.
            slowDown = true;
        } catch (...) {
            failure = std::current_exception();
        }
        // A cancelled loop leaves the published state to whoever cancelled it.
        if (stop.stop_requested())
            co_return;

        if (token) {
            ORV_LOG("pollForToken(authState:)", QStringLiteral("Token received successfully"));
            if (currentAuthState_) {
                // Token and flag change under one signal; going through setPolling would announce
                // the token and the end of polling separately.
                currentAuthState_->authToken = token;
                currentAuthState_->isPolling = false;
                Q_EMIT currentAuthStateChanged();
            }
            setAuthenticating(false);
            storeToken(*token, authState.service);
            NotificationCenter::defaultCenter().post(
                succeededNotification, {{QStringLiteral("service"), serviceName(authState.service)}});
            // Marks that no loop is running, so a later initiateDeviceCodeFlow has nothing to
            // stop. The loop itself returns on the next line.
            pollingTask_.reset();
            co_return;
        }
        if (slowDown) {
            // The longer interval holds for the rest of this loop and grows with every such answer
            // up to the maximum: 5 becomes 10, then 15, and 58 becomes 60.
            interval = clampedInterval(interval.count() + slowDownStep);
            ORV_LOG("pollForToken(authState:)",
                    QStringLiteral("Asked to slow down, polling every %1 s").arg(interval.count()));
        } else {
            bool pending = false;
            try {
                // failure is set here: requestToken either returns a token or throws, and the
                // token and slow-down cases have been dealt with above. Rethrowing a null pointer
                // would be undefined.
                std::rethrow_exception(failure);
            } catch (const AuthError& error) {
                pending = error.code() == AuthError::Code::authorizationPending;
            } catch (...) {
            }
            if (!pending) {
                ORV_LOG("pollForToken(authState:)",
                        QStringLiteral("Token request failed: ") + describe(failure));
                endPolling(failure);
                co_return;
            }
            ORV_LOG("pollForToken(authState:)", QStringLiteral("Authorization pending, continuing to poll"));
        }
        // The sleep gets the stop token, and the loop's condition looks at the same token first,
        // so options_ is not read again after a stop.
        co_await options_.sleep(interval, stop);
    }
}

void AuthenticationManager::storeToken(const AuthToken& token, MediaSourceType service)
{
    ORV_LOG("storeToken(_:for:)", QStringLiteral("Storing token for: ") + serviceName(service));
    QString stored;
    try {
        stored = token.storedForm();
    } catch (const std::exception&) {
        return;
    }
    CredentialStore::shared().putAsync(tokenKey(service), stored, {});
}

QCoro::Task<std::optional<AuthToken>> AuthenticationManager::getToken(MediaSourceType service) const
{
    // Reads the entry that storeToken writes; a service without one gives nothing, not an error.
    const std::optional<QString> stored = co_await StoredSecret{tokenKey(service)};
    if (!stored)
        co_return std::nullopt;
    co_return AuthToken::fromStoredForm(*stored);
}

QCoro::Task<AuthToken> AuthenticationManager::refreshToken(MediaSourceType service)
{
    ORV_LOG("refreshToken(for:)", QStringLiteral("Refreshing token for: ") + serviceName(service));
    // A missing sign-in and a sign-in without a refresh token are told apart, and in both cases
    // nothing is sent.
    const auto stored = co_await getToken(service);
    if (!stored)
        throw AuthError(AuthError::Code::noTokenAvailable);
    if (!stored->refreshToken)
        throw AuthError(AuthError::Code::noRefreshToken);

    AuthToken token = co_await requestRefresh(*stored->refreshToken, service);
    // A server that issues no new refresh token leaves the one we hold valid; dropping it
    // would make the next refresh impossible.
    if (!token.refreshToken)
        token.refreshToken = stored->refreshToken;
    // Reached only after a successful answer, so a failed refresh leaves the stored token as it
    // was. When the object is destroyed during the request, post throws and this line is not run.
    storeToken(token, service);
    co_return token;
}

QCoro::Task<void> AuthenticationManager::revokeToken(MediaSourceType service)
{
    ORV_LOG("revokeToken(for:)", QStringLiteral("Revoking token for: ") + serviceName(service));
    const auto stored = co_await getToken(service);
    if (!stored)
        co_return;
    // The server comes first: if it refuses or cannot be reached, the exception skips the removal
    // and the token stays stored for another attempt. With no token stored, the method ends
    // without a request.
    co_await requestRevocation(stored->accessToken, service);
    CredentialStore::shared().removeAsync(tokenKey(service), {});
}

QCoro::Task<DeviceCodeResponse> AuthenticationManager::requestDeviceCode(MediaSourceType service)
{
    // The client id is not listed here or in the other requests, because post puts it in front of
    // the fields.
    FormFields fields{{QStringLiteral("scope"), QStringLiteral("read write")}};
    const Answer answer = co_await post(service, QStringLiteral("/oauth/device/code"), std::move(fields),
                                        lifetime_.get_token());
    if (!isSuccess(answer.status))
        throw AuthError(AuthError::Code::networkError);
    co_return DeviceCodeResponse::fromAnswer(answer.body);
}

QCoro::Task<AuthToken> AuthenticationManager::requestToken(QString deviceCode, MediaSourceType service,
                                                           std::stop_token stop)
{
    FormFields fields{
        {QStringLiteral("device_code"), deviceCode},
        {QStringLiteral("grant_type"), QStringLiteral("urn:ietf:params:oauth:grant-type:device_code")}};
    const Answer answer =
        co_await post(service, QStringLiteral("/oauth/token"), std::move(fields), std::move(stop));
    // Only the error names in a 400 answer steer the polling. A 400 with any other name, or with a
    // body that gives no error record, falls through to networkError below and so ends the loop.
    if (answer.status == 400) {
        if (const auto error = TokenErrorResponse::fromAnswer(answer.body)) {
            if (error->error == QLatin1String("authorization_pending"))
                throw AuthError(AuthError::Code::authorizationPending);
            if (error->error == QLatin1String("slow_down"))
                throw SlowDown();
            if (error->error == QLatin1String("expired_token"))
                throw AuthError(AuthError::Code::deviceCodeExpired);
        }
    }
    if (!isSuccess(answer.status))
        throw AuthError(AuthError::Code::networkError);
    co_return AuthToken::fromAnswer(answer.body);
}

QCoro::Task<AuthToken> AuthenticationManager::requestRefresh(QString refreshToken, MediaSourceType service)
{
    FormFields fields{{QStringLiteral("refresh_token"), refreshToken},
                      {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
    const Answer answer =
        co_await post(service, QStringLiteral("/oauth/token"), std::move(fields), lifetime_.get_token());
    // Error bodies are not read here as they are in requestToken, so a refused refresh token and a
    // failing server both surface as networkError.
    if (!isSuccess(answer.status))
        throw AuthError(AuthError::Code::networkError);
    co_return AuthToken::fromAnswer(answer.body);
}

QCoro::Task<void> AuthenticationManager::requestRevocation(QString token, MediaSourceType service)
{
    FormFields fields{{QStringLiteral("token"), token}};
    const Answer answer =
        co_await post(service, QStringLiteral("/oauth/revoke"), std::move(fields), lifetime_.get_token());
    if (!isSuccess(answer.status))
        throw AuthError(AuthError::Code::networkError);
}

// Builds the address of an OAuth path on the server set for the service. Throws AuthError for a
// service without this sign-in and for an address that is missing, malformed or of a scheme not
// allowed, so no request is made with it.
QUrl AuthenticationManager::endpoint(MediaSourceType service, const QString& path) const
{
    QString key;
    switch (service) {
    case MediaSourceType::emby:
        key = embyServerKey;
        break;
    case MediaSourceType::jellyfin:
        key = jellyfinServerKey;
        break;
    case MediaSourceType::webdav:
    case MediaSourceType::onedrive:
    case MediaSourceType::alist:
        ORV_LOG("endpoint(for:)", QStringLiteral("No device-code sign-in for: ") + serviceName(service));
        throw AuthError(AuthError::Code::networkError);
    }

    // An unset key becomes an empty URL, whose empty host is refused below. Trimming accepts an
    // address pasted with blanks around it, which strict parsing would reject.
    const QUrl base(UserDefaults::standard().string(key).value_or(QString()).trimmed(), QUrl::StrictMode);
    const bool https = base.scheme() == QLatin1String("https");
    // Plain http needs both the option and a loopback host, because the requests carry tokens in
    // readable form.
    const bool loopbackHttp =
        options_.allowPlainHttpOnLoopback && base.scheme() == QLatin1String("http") && isLoopback(base);
    if (!base.isValid() || base.host().isEmpty() || !(https || loopbackHttp)) {
        ORV_LOG("endpoint(for:)", QStringLiteral("No https authorization server set for %1 under \"%2\"")
                                      .arg(serviceName(service), key));
        throw AuthError(AuthError::Code::networkError);
    }
    QUrl url = base;
    QString basePath = base.path();
    // The paths passed in start with a slash, so trailing ones are removed from the base: "/sso/"
    // and "/oauth/token" give "/sso/oauth/token".
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// Sends one form and returns status and body for whatever status arrived; judging it is left to
// the callers. Throws CancellationError after a stop, URLError for a failed transfer, and
// AuthError for missing settings or an answer without a status.
QCoro::Task<AuthenticationManager::Answer>
AuthenticationManager::post(MediaSourceType service, QString path, FormFields fields, std::stop_token stop)
{
    const QUrl url = endpoint(service, path);
    const QString clientId = UserDefaults::standard().string(clientIdKey).value_or(QString()).trimmed();
    if (clientId.isEmpty()) {
        ORV_LOG("post()", QStringLiteral("No OAuth client id set under \"%1\"").arg(clientIdKey));
        throw AuthError(AuthError::Code::networkError);
    }
    // A stop that came earlier is caught before sending; otherwise the callbacks below would abort
    // a request that had already been started.
    if (stop.stop_requested())
        throw CancellationError();
    fields.prepend({QStringLiteral("client_id"), clientId});

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(requestTimeout).count()));
    net::boundDecompression(request, answerLimits, net::ReplyGuard::Body::takenAsItArrives);

    // The reply belongs to the network manager, which goes with this object; it is only
    // handed back from here while both exist.
    QPointer<QNetworkReply> reply = network_->post(request, formBody(fields));
    net::ReplyGuard guard(reply.data(), answerLimits, net::ReplyGuard::Body::takenAsItArrives);
    const auto release = qScopeGuard([&reply] {
        if (reply)
            reply->deleteLater();
    });
    // An abort of ours and a Qt time-out both end as OperationCanceledError. This flag tells them
    // apart, so that a stop is not reported as a time-out.
    bool stopped = false;
    // Stops come from the GUI thread, where the reply lives.
    std::stop_callback abortOnStop(stop, [&reply, &stopped] {
        stopped = true;
        if (reply)
            reply->abort();
    });
    // Covers the end of this object whichever token the caller passed. Both callbacks refer to
    // locals declared before them, so they are unregistered before those locals are destroyed.
    std::stop_callback abortOnExit(lifetime_.get_token(), [&reply, &stopped] {
        stopped = true;
        if (reply)
            reply->abort();
    });

    // From here on only locals are used, since the object may have been destroyed during the wait.
    co_await net::finished(reply.data());

    // These checks run from the most specific cause to the most general. An answer cut off for its
    // size may also carry the cancelled error, so the guard's verdict is read before the time-out
    // test.
    if (stopped || !reply)
        throw CancellationError();
    if (guard.verdict() == net::ReplyGuard::Verdict::tooLarge)
        throw URLError(URLError::Code::dataLengthExceedsMaximum);
    // Qt ends a transfer that has stalled past its transfer time-out by cancelling it; the
    // guard one that went past its deadline.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw URLError(URLError::Code::timedOut);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error is tolerated only when it restates a status that arrived: a 400 passes on to the
    // caller, while a connection lost after a 200 throws.
    if (reply->error() != QNetworkReply::NoError && !(status.isValid() && reportsStatus(reply->error())))
        throw URLError(URLError::codeFor(reply->error()));
    if (!status.isValid())
        throw AuthError(AuthError::Code::networkError);
    // The guard has been taking the body as it arrived, so the bytes come from it and not from the
    // reply.
    co_return Answer{status.toInt(), guard.takeBody()};
}

void AuthenticationManager::setAuthenticating(bool value)
{
    if (isAuthenticating_ == value)
        return;
    isAuthenticating_ = value;
    Q_EMIT isAuthenticatingChanged();
}

void AuthenticationManager::setAuthError(std::exception_ptr error)
{
    // Only clearing an error that is already clear is silent. Exceptions are not compared, so
    // setting one always signals, even if the same one is set again.
    if (!error && !authError_)
        return;
    authError_ = std::move(error);
    Q_EMIT authErrorChanged();
}

void AuthenticationManager::setPolling(bool value)
{
    // The flag lives in the auth state, so without a state there is nothing to set and no signal
    // is sent.
    if (!currentAuthState_ || currentAuthState_->isPolling == value)
        return;
    currentAuthState_->isPolling = value;
    Q_EMIT currentAuthStateChanged();
}

// Called by the loop as its last act before returning, so the source is dropped without a stop
// request. The auth state is kept with its code; only its polling flag is cleared.
void AuthenticationManager::endPolling(std::exception_ptr error)
{
    pollingTask_.reset();
    setAuthError(std::move(error));
    setAuthenticating(false);
    setPolling(false);
}

} // namespace orvane

#include "moc_AuthenticationManager.cpp"
