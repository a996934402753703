// The login manager over a real site store and the real server facades, against a local
// fixture server: what a sign-in stores, which error each failure publishes, and the state
// the form reads.

#include "../model/ServerFixtures.h"
#include "support/ClosedPort.h"
#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "restiva/TransportExecutor.h"
#include "server/EmbyService.h"
#include "server/LoginManager.h"
#include "server/ServerApiCompat.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using Response = FixtureHttpServer::Response;

namespace {

const QByteArray embySignIn = "/emby/Users/authenticatebyname";
const QByteArray jellyfinSignIn = "/Users/authenticatebyname";

QCoro::Task<> noWait()
{
    co_return;
}

// The fixture's sign-in answer with another access token.
QByteArray signInAnswer(const char* kind, const QString& token)
{
    QJsonObject answer = QJsonDocument::fromJson(serverFixture(kind)).object();
    answer.insert("AccessToken", token);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// An Emby facade whose session gives up after a short silence; made on this thread.
std::shared_ptr<ServerApiCompat> impatientFacade(const QMap<QString, QString>& params,
                                                 const std::shared_ptr<QNetworkAccessManager>& session)
{
    const ServerApiContext context = ServerApiContext::fromParams(params);
    auto executor = std::make_shared<TransportExecutor>(EmbyService::baseAddress(context.url), session);
    return std::make_shared<ServerApiCompat>(ServerApiCompat::Kind::emby, context,
                                             std::make_unique<EmbyApiDef::EmbyApiClient>(executor), session);
}

// A store, preferences, a site manager and a login manager over them, and a fixture server
// standing in for the media server.
struct Sandbox
{
    explicit Sandbox(std::optional<std::chrono::milliseconds> giveUp = std::nullopt)
    {
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        store = DataManager::open(folder.filePath("store.sqlite"));
        EXPECT_TRUE(store);
        defaults = std::make_unique<UserDefaults>(folder.filePath("preferences.json"));
        sites = std::make_unique<SiteManager>(*store, *defaults, makeServerApiCompat);
        LoginManager::Dependencies dependencies;
        dependencies.facades = [this](SiteModel::SiteType kind, const QMap<QString, QString>& params) {
            return facades ? facades(kind, params) : makeServerApiCompat(kind, params);
        };
        dependencies.wait = [this] {
            ++waits;
            return noWait();
        };
        dependencies.giveUp = giveUp;
        logins = std::make_unique<LoginManager>(*sites, std::move(dependencies));
    }

    ~Sandbox()
    {
        // The installed facade belongs to this sandbox's sites.
        BeanContainer::shared().removeAllBeans<IApiCompat>();
    }

    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }

    LoginResult login(const QString& user, const QString& password, const QString& siteName = "Living room",
                      ServerType type = ServerType::emby, std::optional<QString> address = std::nullopt)
    {
        std::optional<LoginResult> result;
        run(logins->login(address.value_or(serverUrl()), user, password, siteName, type), result);
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, LoginManager::signInTimeout + 45s));
        return result.value_or(LoginResult::failure(LoginError::unknownError("the attempt never ended")));
    }

    static QCoro::Task<> run(QCoro::Task<LoginResult> attempt, std::optional<LoginResult>& result)
    {
        result = co_await std::move(attempt);
    }

    std::shared_ptr<SiteModel> onlySite() const
    {
        EXPECT_EQ(sites->sites().size(), 1);
        return sites->sites().isEmpty() ? nullptr : sites->sites().first();
    }

    QTemporaryDir folder;
    std::unique_ptr<DataManager> store;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<SiteManager> sites;
    FixtureHttpServer server;
    LoginManager::FacadeFactory facades;
    int waits = 0;
    std::unique_ptr<LoginManager> logins;
};

} // namespace

TEST(LoginManager, ASignInStoresTheSiteMakesItCurrentAndKeepsThePassword)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    Sandbox sandbox;
    sandbox.server.on("POST", embySignIn, Response::json(serverFixture("emby-sign-in.json")));
    EXPECT_FALSE(sandbox.logins->isLoggedIn());
    EXPECT_EQ(sandbox.logins->currentUsername(), "未登录用户");
    QSignalSpy loggingIn(sandbox.logins.get(), &LoginManager::isLoggingInChanged);

    log::CaptureSink logs;
    EXPECT_EQ(sandbox.login("alice", "s3cret pw"), LoginResult::success());

    const auto site = sandbox.onlySite();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->name, "Living room");
    EXPECT_EQ(site->serverUrl, sandbox.serverUrl());
    EXPECT_EQ(site->username, "alice");
    EXPECT_EQ(site->siteKind(), SiteModel::SiteType::emby);
    EXPECT_TRUE(site->isEnabled);
    ASSERT_TRUE(site->session());
    EXPECT_EQ(site->session()->accessToken, "e6b1c2d3a4f54e6b8c7d9e0f1a2b3c4d");
    EXPECT_FALSE(site->data.value_or("").contains("s3cret"));
    EXPECT_EQ(CredentialStore::shared().get(site->id), "s3cret pw");
    EXPECT_EQ(sandbox.sites->currentSiteId(), site->id);
    // The current site's facade is the one the rest of the program uses.
    EXPECT_TRUE(BeanContainer::shared().getBean<IApiCompat>());

    EXPECT_TRUE(sandbox.logins->isLoggedIn());
    EXPECT_FALSE(sandbox.logins->isLoggingIn());
    EXPECT_FALSE(sandbox.logins->showError());
    EXPECT_EQ(loggingIn.count(), 2); // on, then off
    EXPECT_EQ(sandbox.logins->currentUsername(), "alice");
    EXPECT_EQ(sandbox.waits, 1);
    // A site name was given: no page title was fetched.
    EXPECT_TRUE(sandbox.server.requestsTo("/").isEmpty());

    const QByteArray body = sandbox.server.requestsTo(embySignIn).value(0).body;
    EXPECT_EQ(QJsonDocument::fromJson(body).object().value("Pw").toString(), "s3cret pw");

    EXPECT_TRUE(logs.contains("Starting login process for user: alice"));
    EXPECT_TRUE(logs.contains("login data: <ORVXSiteModel: 0x"));
    EXPECT_TRUE(logs.contains("Login state updated to: true"));
    EXPECT_TRUE(logs.contains("Login successful, updating state"));
    for (const QString& entry : logs.entries()) {
        EXPECT_FALSE(entry.contains("s3cret")) << entry.toStdString();
        EXPECT_FALSE(entry.contains("e6b1c2d3a4f54e6b8c7d9e0f1a2b3c4d")) << entry.toStdString();
    }
}

TEST(LoginManager, SigningInAgainUpdatesTheSiteAndAnotherUserAddsOne)
{
    Sandbox sandbox;
    sandbox.server.on("POST", embySignIn, Response::json(serverFixture("emby-sign-in.json")));
    ASSERT_TRUE(sandbox.login("alice", "old password").succeeded());
    const auto first = sandbox.onlySite();
    ASSERT_TRUE(first);

    // Signed out: the site is disabled and nothing is current.
    sandbox.logins->logout();
    EXPECT_FALSE(sandbox.logins->isLoggedIn());
    EXPECT_FALSE(first->isEnabled);
    EXPECT_EQ(sandbox.sites->currentSiteId(), std::nullopt);

    // The same server and user: the known site gets the new session, is enabled again and
    // keeps its name; the changed password replaces the old one.
    sandbox.server.on("POST", embySignIn, Response::json(signInAnswer("emby-sign-in.json", "fresh-token")));
    ASSERT_TRUE(sandbox.login("alice", "new password", "Another name").succeeded());
    const auto again = sandbox.onlySite();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(again->name, "Living room");
    EXPECT_TRUE(again->isEnabled);
    EXPECT_EQ(again->session()->accessToken, "fresh-token");
    EXPECT_EQ(CredentialStore::shared().get(first->id), "new password");
    EXPECT_EQ(sandbox.sites->currentSiteId(), first->id);
    EXPECT_TRUE(sandbox.logins->isLoggedIn());

    // Another user of the same server, on Jellyfin: a second site, now the current one.
    sandbox.server.on("POST", jellyfinSignIn, Response::json(serverFixture("jellyfin-sign-in.json")));
    ASSERT_TRUE(sandbox.login("bruno", "", "Bruno", ServerType::jellyfin).succeeded());
    ASSERT_EQ(sandbox.sites->sites().size(), 2);
    const auto second = sandbox.sites->currentSite();
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(second->username, "bruno");
    EXPECT_EQ(second->siteKind(), SiteModel::SiteType::jellyfin);
    // An empty password is sent and kept like any other.
    EXPECT_EQ(CredentialStore::shared().get(second->id), "");
    EXPECT_EQ(sandbox.logins->currentUsername(), "bruno");

    // What was stored survives a restart.
    SiteManager restarted(*sandbox.store, *sandbox.defaults, {});
    EXPECT_EQ(restarted.sites().size(), 2);
    EXPECT_EQ(restarted.currentSiteId(), second->id);
}

TEST(LoginManager, ANewSiteWithoutANameIsNamedAfterTheServersPage)
{
    struct Row
    {
        const char* name;
        QString siteName;
        std::optional<Response> page; // nothing: the page is not served (404)
        QString expected;             // "<address>" for the server text
    };
    const Row rows[] = {
        {"a given name", "Mine", Response::make(200, "<title>Ignored</title>", "text/html"), "Mine"},
        {"the page title", "", Response::make(200, "<html><title>Tom &amp; Jerry</title>", "text/html"),
         "Tom & Jerry"},
        {"a page without title", "", Response::make(200, "<html><body>hi</body></html>", "text/html"),
         "<address>"},
        {"no page", "", std::nullopt, "<address>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        sandbox.server.on("POST", embySignIn, Response::json(serverFixture("emby-sign-in.json")));
        if (row.page)
            sandbox.server.on("GET", "/", *row.page);

        ASSERT_TRUE(sandbox.login("alice", "pw", row.siteName).succeeded());
        const auto site = sandbox.onlySite();
        ASSERT_TRUE(site);
        EXPECT_EQ(site->name, row.expected == "<address>" ? sandbox.serverUrl() : row.expected);
        EXPECT_EQ(sandbox.server.requestsTo("/").isEmpty(), !row.siteName.isEmpty());
    }
}

TEST(LoginManager, AFailedSignInPublishesWhatWentWrong)
{
    // A gibibyte sent without a length, far past what any answer may take.
    Response endless = Response::make(200, {}, "application/json");
    const QByteArray piece(64 * 1024, ' ');
    for (int i = 0; i < 16 * 1024; ++i)
        endless.chunks.append(piece);

    struct Row
    {
        const char* name;
        std::optional<Response> answer; // nothing: no sign-in is served at all
        LoginError expected;
        bool closedPort = false;
        bool noFacade = false;
        bool impatient = false;
    };
    const Row rows[] = {
        {"wrong password", Response::make(401, "", "text/plain"), LoginError::invalidCredentials()},
        {"server error", Response::make(500, "boom", "text/plain"), LoginError::serverError(500)},
        {"nobody listening", std::nullopt, LoginError::serverUnreachable(), /*closedPort=*/true},
        {"no facade for the server", std::nullopt, LoginError::unknownError("Invalid response from server"),
         false,
         /*noFacade=*/true},
        {"the server never answers", Response::stalled(), LoginError::networkTimeout(), false, false,
         /*impatient=*/true},
        {"an answer without end", endless, LoginError::unknownError("The server's answer is too large")},
        // The network's own minute is not waited for: the attempt gives up by itself.
        {"the server never answers within the give-up", Response::stalled(), LoginError::networkTimeout()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        if (row.answer)
            sandbox.server.on("POST", embySignIn, *row.answer);
        const auto session = std::make_shared<QNetworkAccessManager>();
        session->setTransferTimeout(300);
        if (row.noFacade)
            sandbox.facades = [](SiteModel::SiteType, const QMap<QString, QString>&) { return nullptr; };
        if (row.impatient)
            sandbox.facades = [session](SiteModel::SiteType, const QMap<QString, QString>& params) {
                return impatientFacade(params, session);
            };

        log::CaptureSink logs;
        const LoginResult result =
            sandbox.login("alice", "pw", "Living room", ServerType::emby,
                          row.closedPort ? std::optional<QString>(closedPortAddress()) : std::nullopt);
        EXPECT_EQ(result, LoginResult::failure(row.expected));
        EXPECT_EQ(sandbox.logins->loginError(), row.expected);
        EXPECT_TRUE(sandbox.logins->showError());
        EXPECT_FALSE(sandbox.logins->isLoggingIn());
        EXPECT_FALSE(sandbox.logins->isLoggedIn());
        EXPECT_EQ(sandbox.logins->errorMessage(), LoginErrorMessages::message(row.expected));
        EXPECT_EQ(sandbox.logins->errorMessageText(), LoginErrorMessages::message(row.expected));
        EXPECT_TRUE(logs.contains("Login error classified as: " + row.expected.toString()));
        EXPECT_TRUE(sandbox.sites->sites().isEmpty());
        EXPECT_EQ(sandbox.sites->currentSiteId(), std::nullopt);

        sandbox.logins->clearError();
        EXPECT_EQ(sandbox.logins->errorMessage(), std::nullopt);
        EXPECT_EQ(sandbox.logins->errorMessageText(), "");
        EXPECT_FALSE(sandbox.logins->showError());
    }
}

// A server still sending its answer, a byte now and then, when the attempt gives up: the
// attempt ends as timed out, and its request ends with it, so the server sees the connection
// closed then and not after the request's own deadline of minutes.
TEST(LoginManager, GivingUpClosesTheConnectionOfTheAttempt)
{
    EndlessServer endless(EndlessServer::Mode::tricklingBody);
    Sandbox sandbox(1s);
    const LoginResult result = sandbox.login("alice", "pw", "Living room", ServerType::emby,
                                             QStringLiteral("http://127.0.0.1:%1").arg(endless.port()));
    EXPECT_EQ(result, LoginResult::failure(LoginError::networkTimeout()));
    EXPECT_EQ(endless.accepted(), 1);
    EXPECT_TRUE(waitUntil([&] { return endless.allClosedByClient(); }, 10s));
}

// Back on the form gives the attempt up at once, with nothing stored and no error to show.
TEST(LoginManager, ACancelledSignInEndsAtOnceWithoutAnError)
{
    Sandbox sandbox;
    sandbox.server.on("POST", embySignIn, Response::stalled());
    std::optional<LoginResult> result;
    const auto started = std::chrono::steady_clock::now();
    Sandbox::run(sandbox.logins->login(sandbox.serverUrl(), "alice", "pw", "Living room", ServerType::emby),
                 result);
    ASSERT_TRUE(waitUntil([&] { return sandbox.server.requestCount() > 0; }, 20s));
    EXPECT_TRUE(sandbox.logins->isLoggingIn());
    sandbox.logins->cancelLogin();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20s));
    EXPECT_LT(std::chrono::steady_clock::now() - started, LoginManager::signInTimeout) << "not the give-up";
    EXPECT_FALSE(result->succeeded());
    EXPECT_FALSE(sandbox.logins->isLoggingIn());
    EXPECT_FALSE(sandbox.logins->showError());
    EXPECT_TRUE(sandbox.sites->sites().isEmpty());
    sandbox.logins->cancelLogin(); // nothing left to cancel
}

TEST(LoginManager, EmptyServerOrUserEndsTheAttemptWithoutARequest)
{
    Sandbox sandbox;
    sandbox.server.on("POST", embySignIn, Response::json(serverFixture("emby-sign-in.json")));
    const LoginError empty = LoginError::unknownError("Empty credentials provided");
    EXPECT_EQ(sandbox.login("alice", "pw", "", ServerType::emby, QString()), LoginResult::failure(empty));
    EXPECT_EQ(sandbox.login("", "pw"), LoginResult::failure(empty));
    EXPECT_EQ(sandbox.logins->loginError(), empty);
    EXPECT_TRUE(sandbox.logins->showError());
    EXPECT_FALSE(sandbox.logins->isLoggingIn());
    EXPECT_EQ(sandbox.waits, 0);
    EXPECT_EQ(sandbox.server.requestCount(), 0);

    // A new attempt clears the previous error as it starts.
    QSignalSpy errorChanged(sandbox.logins.get(), &LoginManager::loginErrorChanged);
    EXPECT_TRUE(sandbox.login("alice", "").succeeded());
    EXPECT_EQ(sandbox.logins->loginError(), std::nullopt);
    EXPECT_FALSE(sandbox.logins->showError());
    EXPECT_EQ(errorChanged.count(), 1);
}

TEST(LoginManager, StartUpAndSwitchingReadWhetherASiteIsCurrent)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    Sandbox sandbox;
    sandbox.server.on("POST", embySignIn, Response::json(serverFixture("emby-sign-in.json")));
    ASSERT_TRUE(sandbox.login("alice", "pw").succeeded());
    const QString id = sandbox.sites->currentSiteId().value_or("");
    EXPECT_EQ(sandbox.logins->currentSiteData(), sandbox.onlySite()->data);

    // A manager made later over the same sites starts signed in.
    LoginManager later(*sandbox.sites);
    EXPECT_TRUE(later.isLoggedIn());

    later.logout();
    EXPECT_FALSE(later.isLoggedIn());
    EXPECT_EQ(later.currentSiteData(), std::nullopt);
    EXPECT_EQ(later.currentUsername(), "未登录用户");
    // A disabled site cannot be switched to.
    later.switchToSite(id);
    EXPECT_FALSE(later.isLoggedIn());
}

TEST(LoginManager, ServerTypesAreEmbyThenJellyfin)
{
    EXPECT_EQ(allCases<ServerType>(), (QList{ServerType::emby, ServerType::jellyfin}));
    EXPECT_EQ(fromRawValue<ServerType>(u"jellyfin"), ServerType::jellyfin);
    EXPECT_EQ(fromRawValue<ServerType>(u"Emby"), std::nullopt);
    EXPECT_EQ(siteType(ServerType::emby), SiteModel::SiteType::emby);
    EXPECT_EQ(siteType(ServerType::jellyfin), SiteModel::SiteType::jellyfin);
}
