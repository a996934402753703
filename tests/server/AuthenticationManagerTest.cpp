/*
 * Exercises the device code sign-in, token refresh and token revocation of `AuthenticationManager`
 * against a local HTTP server, with a settable clock and a sleeper that records waits instead of
 * spending them. A sign-in first asks for a code and then, only once `startPolling` is called,
 * repeats a token request until a token, a failure or a stop ends the loop. Results are read back
 * from the manager, the server's request list, the captured log and the credential store.
 * Preferences and credentials are reached through process-wide accessors, so the fixture sets them
 * up and clears them around each test. Table-driven tests also reset what one row would leave for
 * the next.
 */
#include "core/RunTask.h"

#include "core/net/CancellationError.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "server/AuthenticationManager.h"

#include "support/FixtureHttpServer.h"
#include "support/KeyringLikeStore.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <vector>

using namespace orvane;
using namespace std::chrono_literals;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;
using Waits = std::vector<std::chrono::milliseconds>;
using Code = AuthError::Code;

namespace {

const QByteArray codePath = "/oauth/device/code";
const QByteArray tokenPath = "/oauth/token";
const QByteArray revokePath = "/oauth/revoke";

// Compared byte for byte with the request body, so both the order of the fields and the
// percent-encoding of the colons in the grant type are fixed here.
const QByteArray tokenBody = "client_id=orvane-tv&device_code=dev-123&grant_type="
                             "urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code";
const QByteArray fullTokenAnswer =
    R"({"access_token":"at-1","token_type":"Bearer","expires_in":3600,"refresh_token":"rt-1","scope":"read write"})";
// The stored form of the same token uses camelCase keys where the server's answer has snake_case.
// It is compared as text, so key order and the absence of spaces count too.
const QString fullTokenStored =
    R"({"accessToken":"at-1","tokenType":"Bearer","expiresIn":3600,"refreshToken":"rt-1","scope":"read write"})";

// `timing` holds the optional members, each with a leading comma.
Response codeAnswer(const QByteArray& timing = R"(,"expires_in":600,"interval":3)")
{
    // The object stays open until `timing` is appended. An empty `timing` therefore gives a valid
    // answer with neither a lifetime nor an interval, which is how the defaults are tested.
    return Response::json(
        R"({"device_code":"dev-123","user_code":"ABCD-EFGH","verification_uri":"https://example.test/device")" +
        timing + "}");
}

Response tokenError(const QByteArray& error)
{
    return Response::json(R"({"error":")" + error + R"(","error_description":"whatever"})", 400);
}

// Gives nothing both for a null pointer and for an exception that is not an `AuthError`. A test
// that expects a foreign failure must also check that there is an error at all, or a success would
// pass as one.
std::optional<Code> codeOf(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    // An `exception_ptr` can't be inspected directly; rethrowing it is the way to reach the typed
    // exception inside.
    try {
        std::rethrow_exception(error);
    } catch (const AuthError& e) {
        return e.code();
    } catch (...) {
        return std::nullopt;
    }
}

template <typename T>
std::optional<Code> codeOf(const test::TaskOutcome<T>& outcome)
{
    return codeOf(outcome.error);
}

// The task's value is an optional inside an optional: the outer one says whether the task gave a
// result, the inner one whether a token is stored. Both empty cases collapse into "no token", so
// the separate check on `finished` is what exposes a task that never ended.
std::optional<AuthToken> storedToken(const AuthenticationManager& manager, MediaSourceType service)
{
    const auto outcome = test::runTask(manager.getToken(service));
    EXPECT_TRUE(outcome.finished);
    return outcome.value.value_or(std::nullopt);
}

// Records each wait the polling loop asks for. Spent at once, or, when holding, only once
// released or stopped, so a test can look at a loop that is waiting.
class TestSleeper
{
public:
    bool hold = false;
    // Filled in call order whether or not the sleeper is holding. Tests compare the whole list, so
    // it has to be cleared between the rows of a table.
    Waits requested;

    // The returned function keeps a pointer to this object, so the sleeper must outlive the
    // manager it is given to.
    NetworkUtility::Sleeper sleeper()
    {
        return [this](std::chrono::milliseconds delay, std::stop_token stop) { return sleep(delay, stop); };
    }

    void releaseAll()
    {
        // Ends the waits that are held right now by stopping the source behind each one. `hold`
        // stays as it was, so a loop that goes on and sleeps again is held again.
        for (std::stop_source& source : held_)
            source.request_stop();
        held_.clear();
    }

private:
    // The delay is recorded before anything else, so a held wait is already visible in `requested`
    // while its loop is suspended. Tests rely on this to know that a loop has reached its wait.
    QCoro::Task<void> sleep(std::chrono::milliseconds delay, std::stop_token stop)
    {
        requested.push_back(delay);
        if (!hold)
            co_return;
        // Copies of a stop source share one state, so the copy in `held_` and the one captured
        // below both end this wait.
        std::stop_source release;
        held_.push_back(release);
        // Passes the caller's own stop on to `release`, so cancelling the loop ends the wait just
        // as `releaseAll` does. If the stop was requested earlier, the callback runs during this
        // construction and the wait below starts out already stopped. The 24 hours are only an
        // upper bound that no test is meant to reach.
        std::stop_callback forward(stop, [release]() mutable { release.request_stop(); });
        co_await NetworkUtility::sleepFor(24h, release.get_token());
    }

    std::vector<std::stop_source> held_;
};

// Every "AuthenticationSucceeded" while it lives, and whether the token was stored by then.
struct Announcements
{
    // A `QObject` can't be copied or moved, and so neither can this struct. That keeps the `this`
    // captured by the observer valid for as long as the struct lives.
    QObject context;
    QList<QVariantMap> received;
    QList<bool> storedBefore;

    explicit Announcements(const QString& key)
    {
        NotificationCenter::defaultCenter().addObserver(
            AuthenticationManager::succeededNotification, &context,
            [this, key](const QString&, const QVariantMap& userInfo) {
                received.append(userInfo);
                // Looks into the store from inside the handler, at the moment of the announcement.
                // A manager that announced first and stored afterwards would leave false here,
                // even though the token would be present by the end of the test. Both lists grow
                // together, so equal indexes belong to the same notification.
                storedBefore.append(CredentialStore::shared().get(key).has_value());
            });
    }
};

class AuthenticationManagerTest : public ::testing::Test
{
protected:
    // Also called directly by a table test, to bring back settings that an earlier row removed or
    // replaced.
    void SetUp() override
    {
        const QString base = server.url(QStringLiteral("/")).toString();
        // The two services share one server but not one path: Jellyfin's address ends in `jf/`, so
        // its requests have to arrive under `/jf/oauth/...`. This shows that the path of a
        // configured address is kept, not replaced by the endpoint's own path.
        UserDefaults::standard().setValue(AuthenticationManager::embyServerKey, base);
        UserDefaults::standard().setValue(AuthenticationManager::jellyfinServerKey,
                                          base + QStringLiteral("jf/"));
        UserDefaults::standard().setValue(AuthenticationManager::clientIdKey, QStringLiteral("orvane-tv"));
        clearTokens();
    }

    void TearDown() override
    {
        UserDefaults::standard().remove(AuthenticationManager::embyServerKey);
        UserDefaults::standard().remove(AuthenticationManager::jellyfinServerKey);
        UserDefaults::standard().remove(AuthenticationManager::clientIdKey);
        clearTokens();
    }

    static void clearTokens()
    {
        // Goes through every listed service, not just the two that can sign in, so a token stored
        // under an unexpected service doesn't leak into the next test.
        for (MediaSourceType service : allCases<MediaSourceType>())
            CredentialStore::shared().remove(AuthenticationManager::tokenKey(service));
    }

    // The clock is read through the fixture at each call, so a test can change `clock` after the
    // manager exists and the manager sees the new time. Both callbacks point into the fixture;
    // managers are locals of the test bodies and are gone before it.
    std::unique_ptr<AuthenticationManager> makeManager(bool allowPlainHttpOnLoopback = true)
    {
        AuthenticationManagerOptions options;
        options.now = [this] { return clock; };
        options.sleep = sleeper.sleeper();
        options.allowPlainHttpOnLoopback = allowPlainHttpOnLoopback;
        return std::make_unique<AuthenticationManager>(std::move(options));
    }

    // A manager with a code issued for Emby, the token endpoint answering `answers`.
    std::unique_ptr<AuthenticationManager>
    managerWithCode(QList<Response> answers, const QByteArray& timing = R"(,"expires_in":600,"interval":3)")
    {
        server.on("POST", codePath, codeAnswer(timing));
        server.onSequence("POST", tokenPath, std::move(answers));
        auto manager = makeManager();
        const auto started = test::runTask(manager->initiateDeviceCodeFlow(MediaSourceType::emby));
        // A fatal assertion can't be used in a function that returns a value, so a failed start is
        // only reported here and the test goes on with the manager.
        EXPECT_TRUE(started.value) << "the device code request failed";
        return manager;
    }

    // Waits for the whole sign-in to end, not merely for polling to stop: after `stopPolling` a
    // manager no longer polls but still counts as authenticating, and this would time out.
    static bool finishes(const AuthenticationManager& manager)
    {
        return test::waitUntil([&] { return !manager.isAuthenticating(); });
    }

    FixtureHttpServer server;
    TestSleeper sleeper;
    // Stands still unless a test moves it, and recorded waits don't advance it either. Expiry
    // times can therefore be compared exactly: a code issued at 12:00:00 for 600 seconds expires
    // at 12:10:00.
    QDateTime clock = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
};

} // namespace

TEST_F(AuthenticationManagerTest, SignInRunsFromCodeToStoredAnnouncedToken)
{
    struct Row
    {
        MediaSourceType service;
        QByteArray prefix; // the path of the configured server address
        QString key;
    };
    // The credential keys are spelled out rather than taken from `tokenKey`, so a change to the
    // key, which would orphan tokens already stored, makes this test fail.
    const Row rows[] = {
        {MediaSourceType::emby, "", QStringLiteral("auth_token_emby")},
        {MediaSourceType::jellyfin, "/jf", QStringLiteral("auth_token_jellyfin")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.service).toStdString());
        // Server and sleeper are shared by both rows. Without these resets the second row would
        // see the first row's wait as well, {3s, 3s} instead of {3s}.
        server.clearRequests();
        sleeper.requested.clear();
        server.on("POST", row.prefix + codePath, codeAnswer());
        server.onSequence("POST", row.prefix + tokenPath,
                          {tokenError("authorization_pending"), Response::json(fullTokenAnswer)});
        // Capturing starts before the code request because the line about initiating the flow is
        // among those checked at the end.
        log::CaptureSink logged;
        Announcements announcements(row.key);
        auto manager = makeManager();
        QSignalSpy authenticating(manager.get(), &AuthenticationManager::isAuthenticatingChanged);

        const auto started = test::runTask(manager->initiateDeviceCodeFlow(row.service));
        ASSERT_TRUE(started.value);
        EXPECT_EQ(started.value->deviceCode, "dev-123");
        EXPECT_EQ(started.value->expiresIn, 600);
        EXPECT_EQ(manager->userCode(), "ABCD-EFGH");
        EXPECT_EQ(manager->verificationUri(), "https://example.test/device");
        EXPECT_TRUE(manager->isAuthenticating());
        EXPECT_FALSE(manager->isPolling());
        ASSERT_TRUE(manager->currentAuthState());
        EXPECT_EQ(manager->currentAuthState()->expiresAt, clock.addSecs(600));
        EXPECT_EQ(manager->currentAuthState()->pollingInterval, 3s);
        EXPECT_TRUE(server.requestsTo(row.prefix + tokenPath).isEmpty())
            << "polling must not start by itself";

        manager->startPolling();
        EXPECT_TRUE(manager->isPolling());
        ASSERT_TRUE(finishes(*manager));

        const auto& state = manager->currentAuthState();
        ASSERT_TRUE(state->authToken);
        EXPECT_EQ(state->authToken->accessToken, "at-1");
        EXPECT_EQ(state->authToken->refreshToken, "rt-1");
        EXPECT_FALSE(state->isPolling);
        EXPECT_FALSE(manager->authError());
        // One change to true when the flow starts and one back to false when it ends. A retry or a
        // stored token must not toggle it in between.
        EXPECT_EQ(authenticating.count(), 2);
        EXPECT_EQ(CredentialStore::shared().get(row.key), fullTokenStored);
        EXPECT_EQ(storedToken(*manager, row.service), state->authToken);
        ASSERT_EQ(announcements.received.size(), 1);
        EXPECT_EQ(announcements.received[0], (QVariantMap{{"service", rawValue(row.service)}}));
        EXPECT_TRUE(announcements.storedBefore[0]);
        // Two token requests but a single wait: the first request goes out at once, its pending
        // answer causes the 3 second wait, and the second request brings the token.
        EXPECT_EQ(sleeper.requested, Waits{3s});

        const auto codeRequests = server.requestsTo(row.prefix + codePath);
        ASSERT_EQ(codeRequests.size(), 1);
        // Form encoding writes the space between the two scopes as a plus sign.
        EXPECT_EQ(codeRequests[0].body, "client_id=orvane-tv&scope=read+write");
        EXPECT_EQ(codeRequests[0].header("Content-Type"), "application/x-www-form-urlencoded");
        const auto tokenRequests = server.requestsTo(row.prefix + tokenPath);
        ASSERT_EQ(tokenRequests.size(), 2);
        for (const auto& request : tokenRequests) {
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.body, tokenBody);
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        }

        const QString name = rawValue(row.service);
        for (const QString& line :
             {QStringLiteral("Initiating device code flow for: ") + name,
              QStringLiteral("Starting token polling"),
              QStringLiteral("Authorization pending, continuing to poll"),
              QStringLiteral("Token received successfully"), QStringLiteral("Storing token for: ") + name})
            EXPECT_TRUE(logged.contains(line)) << line.toStdString();
        // The device code, the user code and both tokens are checked against the same captured log
        // that must contain the progress lines above, so the check can't pass merely because
        // nothing was logged.
        for (const char* secret : {"dev-123", "ABCD-EFGH", "at-1", "rt-1"})
            EXPECT_FALSE(logged.contains(QString::fromLatin1(secret))) << secret << " reached the log";
    }
}

// Polling needs the state that a successful code request leaves behind. Without it the call logs
// and returns, creating no state and sending no request.
TEST_F(AuthenticationManagerTest, StartPollingWithoutStateOnlyLogs)
{
    auto manager = makeManager();
    log::CaptureSink logged;

    manager->startPolling();

    EXPECT_TRUE(logged.contains(QStringLiteral("No auth state available for polling")));
    EXPECT_FALSE(logged.contains(QStringLiteral("Starting token polling")));
    EXPECT_FALSE(manager->currentAuthState());
    EXPECT_FALSE(manager->isAuthenticating());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AuthenticationManagerTest, ExpiredCodeEndsBeforeAnyTokenRequest)
{
    // The server stands ready with a good token, so only the expiry check can explain why none
    // arrives.
    auto manager = managerWithCode({Response::json(fullTokenAnswer)}, R"(,"expires_in":60,"interval":5)");
    log::CaptureSink logged;
    // The code was issued for 60 seconds, so 61 puts the clock one second past its end. The clock
    // must move after the code is issued, because the expiry time is computed from the clock at
    // that moment.
    clock = clock.addSecs(61);

    manager->startPolling();
    ASSERT_TRUE(finishes(*manager));

    EXPECT_EQ(codeOf(manager->authError()), Code::deviceCodeExpired);
    EXPECT_EQ(manager->authErrorDescription(), "deviceCodeExpired");
    EXPECT_FALSE(manager->isPolling());
    EXPECT_FALSE(manager->currentAuthState()->authToken);
    EXPECT_TRUE(logged.contains(QStringLiteral("Device code expired")));
    EXPECT_TRUE(server.requestsTo(tokenPath).isEmpty());
    EXPECT_FALSE(storedToken(*manager, MediaSourceType::emby));
}

TEST_F(AuthenticationManagerTest, TokenAnswersThatEndPolling)
{
    struct Row
    {
        const char* name;
        Response answer;
        std::optional<Code> error; // nothing: a failure that is no AuthError
        QString description;
    };
    // Only a 400 answer may keep the loop going. The 500 row carries `authorization_pending` in
    // its body to show that the status decides first. The row that is not JSON contains "at-1" so
    // that the log check below can tell whether an unreadable body gets copied into the log.
    const Row rows[] = {
        {"access denied", tokenError("access_denied"), Code::networkError, "networkError"},
        {"expired token", tokenError("expired_token"), Code::deviceCodeExpired, "deviceCodeExpired"},
        {"another 400 error", tokenError("invalid_grant"), Code::networkError, "networkError"},
        {"400 without JSON", Response::make(400, "bad request"), Code::networkError, "networkError"},
        {"server error", Response::json(R"({"error":"authorization_pending"})", 500), Code::networkError,
         "networkError"},
        {"connection closed without an answer", Response::dropped(), std::nullopt, "URL error -1005"},
        {"200 that is not JSON", Response::make(200, "at-1 garbage"), std::nullopt, "the answer is not JSON"},
        {"200 without an access token", Response::json(R"({"token_type":"Bearer","expires_in":1})"),
         std::nullopt, R"([json.exception.out_of_range.403] key "access_token" not found)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sleeper.requested.clear();
        Announcements announcements(AuthenticationManager::tokenKey(MediaSourceType::emby));
        auto manager = managerWithCode({row.answer});
        log::CaptureSink logged;

        manager->startPolling();
        ASSERT_TRUE(finishes(*manager));

        // Needed before the comparison, since `codeOf` gives nothing for a missing error as well
        // as for one that is no `AuthError`.
        ASSERT_TRUE(manager->authError());
        EXPECT_EQ(codeOf(manager->authError()), row.error);
        EXPECT_EQ(manager->authErrorDescription(), row.description);
        EXPECT_TRUE(logged.contains(QStringLiteral("Token request failed: ") + row.description));
        EXPECT_FALSE(logged.contains(QStringLiteral("at-1")));
        EXPECT_FALSE(manager->isPolling());
        EXPECT_FALSE(manager->currentAuthState()->authToken);
        EXPECT_FALSE(storedToken(*manager, MediaSourceType::emby));
        EXPECT_TRUE(announcements.received.isEmpty());
        // No wait was asked for, so the first such answer ended the loop without a retry.
        EXPECT_TRUE(sleeper.requested.empty());
    }
}

TEST_F(AuthenticationManagerTest, WaitsFollowTheIntervalAndSlowDownAddsFiveSeconds)
{
    struct Row
    {
        const char* name;
        QByteArray timing;
        QList<QByteArray> errors; // answered before the token
        Waits waits;
    };
    // The interval is kept between 1 and 60 seconds, and each `slow_down` raises it for good.
    // Starting from 5, two of them give 10 and then 15, and the pending answer after them waits 15
    // again instead of falling back to 5. Starting from 58, one gives 63, which is cut to 60.
    const Row rows[] = {
        {"pending waits the interval", R"(,"expires_in":600,"interval":7)", {"authorization_pending"}, {7s}},
        {"missing interval is 5 s", R"(,"expires_in":600)", {"authorization_pending"}, {5s}},
        {"zero is raised to 1 s", R"(,"expires_in":600,"interval":0)", {"authorization_pending"}, {1s}},
        {"negative is raised to 1 s", R"(,"expires_in":600,"interval":-30)", {"authorization_pending"}, {1s}},
        {"huge is cut to 60 s",
         R"(,"expires_in":600,"interval":9000000000000)",
         {"authorization_pending"},
         {60s}},
        {"slow down twice, then pending",
         R"(,"expires_in":600,"interval":5)",
         {"slow_down", "slow_down", "authorization_pending"},
         {10s, 15s, 15s}},
        {"slow down stays within 60 s", R"(,"expires_in":600,"interval":58)", {"slow_down"}, {60s}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sleeper.requested.clear();
        server.clearRequests();
        QList<Response> answers;
        for (const QByteArray& error : row.errors)
            answers << tokenError(error);
        // The closing token ends the loop, so there is one wait per error answer and one request
        // more than there are errors.
        answers << Response::json(fullTokenAnswer);
        auto manager = managerWithCode(answers, row.timing);

        manager->startPolling();
        ASSERT_TRUE(finishes(*manager));

        EXPECT_FALSE(manager->authError()) << manager->authErrorDescription().toStdString();
        EXPECT_TRUE(manager->currentAuthState()->authToken);
        EXPECT_EQ(sleeper.requested, row.waits);
        EXPECT_EQ(server.requestsTo(tokenPath).size(), row.errors.size() + 1);
    }
}

TEST_F(AuthenticationManagerTest, OnlyTheDeviceCodeNeedsALifetime)
{
    // The code's lifetime bounds the wait for the viewer; missing, it is the usual 10 minutes
    // rather than an expiry before anyone could approve.
    server.on("POST", codePath, codeAnswer(""));
    auto manager = makeManager();
    const auto started = test::runTask(manager->initiateDeviceCodeFlow(MediaSourceType::emby));
    ASSERT_TRUE(started.value);
    EXPECT_EQ(started.value->expiresIn, 600);
    EXPECT_EQ(started.value->interval, 5);
    EXPECT_EQ(manager->currentAuthState()->expiresAt, clock.addSecs(600));

    // Each body holds the members of a code answer and of a token answer at once, so both parsers
    // see the same `expires_in` or the same lack of it. Missing, it becomes 600 for the code but 0
    // for the token.
    struct Row
    {
        const char* name;
        QByteArray body;
        qint64 codeLifetime;
        qint64 tokenLifetime;
    };
    const Row rows[] = {
        {"both given",
         R"({"device_code":"d","user_code":"u","verification_uri":"https://v","expires_in":900,)"
         R"("access_token":"a","token_type":"Bearer"})",
         900, 900},
        {"without lifetimes",
         R"({"device_code":"d","user_code":"u","verification_uri":"https://v",)"
         R"("access_token":"a","token_type":"Bearer"})",
         600, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeviceCodeResponse::fromAnswer(row.body).expiresIn, row.codeLifetime);
        // A token or refresh answer without "expires_in" is still a token.
        EXPECT_EQ(AuthToken::fromAnswer(row.body).expiresIn, row.tokenLifetime);
    }
    EXPECT_EQ(
        AuthToken::fromAnswer(R"({"access_token":"a","token_type":"Bearer","expires_in":60})").expiresIn, 60);
}

TEST_F(AuthenticationManagerTest, ATokenAnswerWithoutALifetimeSignsIn)
{
    auto manager = managerWithCode({Response::json(R"({"access_token":"at-1","token_type":"Bearer"})")});
    manager->startPolling();
    ASSERT_TRUE(finishes(*manager));
    EXPECT_FALSE(manager->authError());
    // Read back through the store, which shows that a lifetime of 0 survives being written and
    // parsed and doesn't make the entry unreadable.
    const auto token = storedToken(*manager, MediaSourceType::emby);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->accessToken, "at-1");
    EXPECT_EQ(token->expiresIn, 0);
}

TEST_F(AuthenticationManagerTest, SecondStartPollingLeavesOneLoop)
{
    sleeper.hold = true;
    auto manager = managerWithCode({tokenError("authorization_pending")});

    manager->startPolling();
    ASSERT_TRUE(test::waitUntil([&] { return sleeper.requested.size() == 1; }));
    // Called while the first loop sits in its wait. The new loop asks at once, which makes the
    // second request, and then waits as well; the first must be cancelled, not left to run beside
    // it.
    manager->startPolling();
    ASSERT_TRUE(test::waitUntil([&] { return sleeper.requested.size() == 2; }));
    EXPECT_EQ(server.requestsTo(tokenPath).size(), 2);

    // Only the second loop asks again, and it gets the token.
    server.on("POST", tokenPath, Response::json(fullTokenAnswer));
    sleeper.releaseAll();
    ASSERT_TRUE(finishes(*manager));
    // The condition never holds, so this simply lets events run for 200 ms. A leftover first loop
    // would use that time to send a fourth request and be caught by the count below.
    test::waitUntil([] { return false; }, 200ms);

    EXPECT_EQ(server.requestsTo(tokenPath).size(), 3);
    EXPECT_EQ(sleeper.requested.size(), 2u);
    EXPECT_TRUE(manager->currentAuthState()->authToken);
}

TEST_F(AuthenticationManagerTest, StopPollingEndsTheLoopOnly)
{
    sleeper.hold = true;
    auto manager = managerWithCode({tokenError("authorization_pending")});
    log::CaptureSink logged;
    manager->startPolling();
    ASSERT_TRUE(test::waitUntil([&] { return sleeper.requested.size() == 1; }));

    // Stopping leaves the sign-in itself open: the manager still counts as authenticating and
    // reports no error. `finishes` can't be used for that reason, and a fixed pause shows that no
    // further request follows.
    manager->stopPolling();
    sleeper.releaseAll();
    test::waitUntil([] { return false; }, 200ms);

    EXPECT_TRUE(logged.contains(QStringLiteral("Stopping token polling")));
    EXPECT_FALSE(manager->isPolling());
    EXPECT_TRUE(manager->isAuthenticating());
    EXPECT_FALSE(manager->authError());
    EXPECT_EQ(server.requestsTo(tokenPath).size(), 1);
}

TEST_F(AuthenticationManagerTest, NewSignInCancelsTheRunningLoop)
{
    sleeper.hold = true;
    auto manager = managerWithCode({tokenError("authorization_pending")});
    manager->startPolling();
    ASSERT_TRUE(test::waitUntil([&] { return sleeper.requested.size() == 1; }));

    // Starting over on the same manager replaces the state the old loop was working for. That loop
    // must end without asking again, and the new sign-in doesn't poll until told to, so the token
    // request count stays at 1.
    const auto restarted = test::runTask(manager->initiateDeviceCodeFlow(MediaSourceType::emby));
    ASSERT_TRUE(restarted.value);
    sleeper.releaseAll();
    test::waitUntil([] { return false; }, 200ms);

    EXPECT_EQ(server.requestsTo(tokenPath).size(), 1);
    EXPECT_EQ(sleeper.requested.size(), 1u);
    EXPECT_FALSE(manager->isPolling());
    EXPECT_TRUE(manager->isAuthenticating());
}

TEST_F(AuthenticationManagerTest, FailedStartsResetAuthenticating)
{
    struct Row
    {
        const char* name;
        MediaSourceType service;
        // Runs after the defaults are in place and breaks one thing only, so the failure can be
        // traced to that one change.
        std::function<void()> arrange;
        bool allowPlainHttp = true;
        // Requests the server should see. Zero means that the start was refused before anything
        // went out; the last two rows reach the server and fail on its answer.
        qsizetype requests = 0;
        std::optional<Code> error = Code::networkError; // nothing: a failure that is no AuthError
    };
    auto& preferences = UserDefaults::standard();
    const Row rows[] = {
        {"plain http without the test option", MediaSourceType::emby, [] {}, false},
        {"webdav has no endpoints", MediaSourceType::webdav, [] {}},
        {"onedrive has no endpoints", MediaSourceType::onedrive, [] {}},
        {"alist has no endpoints", MediaSourceType::alist, [] {}},
        {"no server address", MediaSourceType::emby,
         [&] { preferences.remove(AuthenticationManager::embyServerKey); }},
        {"empty server address", MediaSourceType::jellyfin,
         [&] { preferences.setValue(AuthenticationManager::jellyfinServerKey, QString()); }},
        {"no client id", MediaSourceType::emby,
         [&] { preferences.remove(AuthenticationManager::clientIdKey); }},
        {"not a web address", MediaSourceType::emby,
         [&] {
             // Uses the server's real port, so it is the scheme and not an unreachable address
             // that has to cause the failure.
             preferences.setValue(AuthenticationManager::embyServerKey,
                                  QStringLiteral("ftp://127.0.0.1:%1/").arg(server.port()));
         }},
        {"server answers 500", MediaSourceType::emby,
         [&] { server.on("POST", codePath, Response::make(500)); }, true, 1},
        {"answer without a device code", MediaSourceType::emby,
         [&] { server.on("POST", codePath, Response::json(R"({"user_code":"X","verification_uri":"u"})")); },
         true, 1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier rows remove or replace addresses and the client id, so each row starts from the
        // full settings again.
        SetUp();
        server.clearRequests();
        // Both services would get a good code. A start that should have been refused would then
        // succeed and show up in the request count.
        server.on("POST", codePath, codeAnswer());
        server.on("POST", "/jf" + codePath, codeAnswer());
        row.arrange();
        auto manager = makeManager(row.allowPlainHttp);

        const auto outcome = test::runTask(manager->initiateDeviceCodeFlow(row.service));

        ASSERT_TRUE(outcome.finished);
        // Checked apart from the code, because a row that expects no `AuthError` would otherwise
        // also accept a start that succeeded.
        EXPECT_TRUE(outcome.error);
        EXPECT_EQ(codeOf(outcome), row.error);
        EXPECT_FALSE(manager->isAuthenticating());
        EXPECT_FALSE(manager->currentAuthState());
        EXPECT_EQ(server.requestCount(), row.requests);
    }
}

TEST_F(AuthenticationManagerTest, RefreshReplacesTheStoredTokenOnlyOnSuccess)
{
    const AuthToken withRefresh{"old-at", "Bearer", 60, QStringLiteral("old-rt"), std::nullopt};
    const AuthToken withoutRefresh{"old-at", "Bearer", 60, std::nullopt, std::nullopt};
    struct Row
    {
        const char* name;
        std::optional<AuthToken> stored;
        Response answer;
        std::optional<Code> error;
        std::optional<AuthToken> storedAfter;
        qsizetype requests;
    };
    // The two rows with no requests still have a good answer waiting, so only the missing token or
    // refresh token can stop them. When an answer brings no refresh token, the old one is carried
    // over: "at-2" is stored together with "old-rt", so that the next refresh remains possible.
    const Row rows[] = {
        {"nothing stored", std::nullopt, Response::json(fullTokenAnswer), Code::noTokenAvailable,
         std::nullopt, 0},
        {"no refresh token", withoutRefresh, Response::json(fullTokenAnswer), Code::noRefreshToken,
         withoutRefresh, 0},
        {"new token replaces", withRefresh, Response::json(fullTokenAnswer), std::nullopt,
         AuthToken{"at-1", "Bearer", 3600, QStringLiteral("rt-1"), QStringLiteral("read write")}, 1},
        {"answer without refresh token keeps the old one", withRefresh,
         Response::json(R"({"access_token":"at-2","token_type":"Bearer","expires_in":10})"), std::nullopt,
         AuthToken{"at-2", "Bearer", 10, QStringLiteral("old-rt"), std::nullopt}, 1},
        {"server error keeps the stored token", withRefresh, Response::make(500), Code::networkError,
         withRefresh, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearTokens();
        server.clearRequests();
        server.on("POST", tokenPath, row.answer);
        auto manager = makeManager();
        if (row.stored)
            manager->storeToken(*row.stored, MediaSourceType::emby);
        log::CaptureSink logged;

        const auto outcome = test::runTask(manager->refreshToken(MediaSourceType::emby));

        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(codeOf(outcome), row.error);
        // A failed refresh gives no value, while `storedAfter` may still hold the old token, so
        // the two are only comparable on success.
        if (!row.error) {
            EXPECT_EQ(outcome.value, row.storedAfter);
        }
        EXPECT_EQ(storedToken(*manager, MediaSourceType::emby), row.storedAfter);
        const auto requests = server.requestsTo(tokenPath);
        ASSERT_EQ(requests.size(), row.requests);
        for (const auto& request : requests)
            EXPECT_EQ(request.body, "client_id=orvane-tv&refresh_token=old-rt&grant_type=refresh_token");
        EXPECT_TRUE(logged.contains(QStringLiteral("Refreshing token for: emby")));
        // A refresh is not a sign-in and must not leave the manager looking as if one were under
        // way.
        EXPECT_FALSE(manager->isAuthenticating());
    }
}

TEST_F(AuthenticationManagerTest, RevokeForgetsTheTokenOnlyOnSuccess)
{
    const AuthToken stored{"at-9", "Bearer", 60, QStringLiteral("rt-9"), std::nullopt};
    struct Row
    {
        const char* name;
        bool hasToken;
        Response answer;
        std::optional<Code> error;
        bool keptAfter;
        qsizetype requests;
    };
    // The server is told first and the token is dropped only after it agrees. After a 500 the
    // token is still there, so revoking can be tried again. With nothing stored the call succeeds
    // without a request.
    const Row rows[] = {
        {"nothing stored sends nothing", false, Response::make(200), std::nullopt, false, 0},
        {"server error keeps the token", true, Response::make(500), Code::networkError, true, 1},
        {"success forgets the token", true, Response::make(200, "ignored"), std::nullopt, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearTokens();
        server.clearRequests();
        server.on("POST", revokePath, row.answer);
        auto manager = makeManager();
        if (row.hasToken)
            manager->storeToken(stored, MediaSourceType::emby);
        log::CaptureSink logged;

        const auto outcome = test::runTask(manager->revokeToken(MediaSourceType::emby));

        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(codeOf(outcome), row.error);
        // `codeOf` alone can't tell success from a failure of another type, so the presence of an
        // error is compared as well.
        EXPECT_EQ(bool(outcome.error), row.error.has_value());
        EXPECT_EQ(storedToken(*manager, MediaSourceType::emby).has_value(), row.keptAfter);
        const auto requests = server.requestsTo(revokePath);
        ASSERT_EQ(requests.size(), row.requests);
        // It is the access token that is sent, not the refresh token "rt-9" stored beside it.
        for (const auto& request : requests)
            EXPECT_EQ(request.body, "client_id=orvane-tv&token=at-9");
        EXPECT_TRUE(logged.contains(QStringLiteral("Revoking token for: emby")));
        EXPECT_FALSE(logged.contains(QStringLiteral("at-9")));
    }
}

TEST_F(AuthenticationManagerTest, StoredFormAndUnreadableEntries)
{
    auto manager = makeManager();
    // With neither a refresh token nor a scope, their keys are left out of the stored text instead
    // of being written as null.
    manager->storeToken(AuthToken{"a", "Bearer", 5, std::nullopt, std::nullopt}, MediaSourceType::jellyfin);
    EXPECT_EQ(CredentialStore::shared().get(QStringLiteral("auth_token_jellyfin")),
              R"({"accessToken":"a","tokenType":"Bearer","expiresIn":5})");
    // Tokens belong in the credential store alone; not even a key for one may turn up among the
    // preferences.
    EXPECT_FALSE(UserDefaults::standard().keys().join(' ').contains(QStringLiteral("auth_token")));

    // An entry that can't be read counts as no token and raises no error. The third lacks the
    // token type and the lifetime, and the last is valid JSON but not an object.
    for (const char* unreadable : {"", "not json", R"({"accessToken":"a"})", "[1,2]"}) {
        SCOPED_TRACE(unreadable);
        CredentialStore::shared().put(QStringLiteral("auth_token_emby"), QString::fromLatin1(unreadable));
        EXPECT_FALSE(storedToken(*manager, MediaSourceType::emby));
    }
}

TEST_F(AuthenticationManagerTest, ManagerGoneMidRequestEndsQuietly)
{
    server.on("POST", revokePath, Response::stalled());
    auto manager = managerWithCode({Response::stalled()});
    manager->storeToken(AuthToken{"a", "Bearer", 5, std::nullopt, std::nullopt}, MediaSourceType::emby);
    manager->startPolling();
    // The count includes the code request, so 2 means that the token request is now open at the
    // server. The revoke request makes it 3 below. Waiting for both ensures that the manager is
    // destroyed with two requests in flight.
    ASSERT_TRUE(server.waitForRequests(2));
    // The outcome is held by shared pointer, so the test and the running task both keep it alive
    // while the manager goes away.
    auto revoked = std::make_shared<test::TaskOutcome<void>>();
    auto revoking = test::detail::settle(manager->revokeToken(MediaSourceType::emby), revoked);
    ASSERT_TRUE(server.waitForRequests(3));

    manager.reset();

    ASSERT_TRUE(test::waitUntil([&] { return revoked->finished; }));
    // The pending revoke ends as cancelled rather than as a network failure, and as the server
    // never confirmed it, the token stays stored.
    EXPECT_TRUE(revoked->errorAs<CancellationError>());
    EXPECT_TRUE(CredentialStore::shared().get(QStringLiteral("auth_token_emby")));
    // Gives the cancelled polling loop time to resume. If it touched the destroyed manager, that
    // would surface here and not in some later test.
    test::waitUntil([] { return false; }, 200ms);
}

TEST_F(AuthenticationManagerTest, TokenCallsRunNoNestedEventLoop)
{
    // In place before the first token is stored, so the calls below work against this store. As a
    // local it is gone again before `TearDown` clears the tokens.
    test::InstalledKeyringLikeStore keyring;
    server.on("POST", tokenPath, Response::json(fullTokenAnswer));
    server.on("POST", revokePath, Response::make(200));
    auto manager = makeManager();
    manager->storeToken(AuthToken{"at-0", "Bearer", 60, QStringLiteral("old-rt"), std::nullopt},
                        MediaSourceType::emby);

    const auto refreshed = test::runTask(manager->refreshToken(MediaSourceType::emby));
    ASSERT_TRUE(refreshed.finished);
    EXPECT_FALSE(refreshed.error);
    EXPECT_EQ(storedToken(*manager, MediaSourceType::emby)->accessToken, "at-1");

    const auto revoked = test::runTask(manager->revokeToken(MediaSourceType::emby));
    ASSERT_TRUE(revoked.finished);
    EXPECT_FALSE(revoked.error);
    // The removal is waited for rather than checked at once, since it may reach the store's memory
    // only after the revoke task has finished.
    ASSERT_TRUE(
        test::waitUntil([&] { return !keyring.store->memory.get(QStringLiteral("auth_token_emby")); }));
    // Checked last so that it covers storing, refreshing, reading and revoking together. A nested
    // event loop could deliver unrelated events, such as the manager's destruction, in the middle
    // of a call.
    EXPECT_EQ(keyring.store->nestedLoops, 0);
}
