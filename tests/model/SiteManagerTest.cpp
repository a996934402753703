// The site manager over a real store file and its own preference file: the order of the
// list, which site is current, deletion and toggling, the "currentSiteId" preference, and
// which server facade the registry hands out.

#include "ModelJsonSupport.h"
#include "RecordingApiCompat.h"

#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/JsonBridge.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/MemoryCredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "support/KeyringLikeStore.h"
#include "support/StoreProbe.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;

namespace {

using SiteType = SiteModel::SiteType;

const QString serverUrl = QStringLiteral("http://127.0.0.1:8096");

// The avatar is derived from the user id, for example ".../avatar/u-1", so a test can tell whose
// picture reached a site.
ORVXSiteModel session(const QString& userId, const QString& token, const QString& address = serverUrl)
{
    ORVXSiteModel session;
    session.type = "emby";
    session.accessToken = token;
    session.user =
        ORVXSiteUserModel{.id = userId, .username = "viewer", .avatar = address + "/avatar/" + userId};
    // The server is optional and has to exist before url(address) can fill it in.
    session.server.emplace();
    session.server->url(address);
    return session;
}

// The parameters a facade is expected to be created with. A value absent from the session is
// expected as an empty string, not as a missing key.
QMap<QString, QString> params(const QString& uid, const QString& token, const QString& url = serverUrl)
{
    return {{"url", url}, {"uid", uid}, {"token", token}};
}

// Null when nothing is registered, but also when the registered bean has another type. Tests that
// must prove the registry empty therefore ask getBean() directly.
std::shared_ptr<RecordingApiCompat> registeredFacade()
{
    // A proxy (two facades registered at once) is not a RecordingApiCompat.
    return std::dynamic_pointer_cast<RecordingApiCompat>(BeanContainer::shared().getBean<IApiCompat>());
}

QStringList idsOf(const QList<std::shared_ptr<SiteModel>>& sites)
{
    QStringList ids;
    for (const auto& site : sites)
        ids.append(site->id);
    return ids;
}

// Waits until the store work the manager queued so far has run: queued calls run in order.
void settle(SiteManager& manager)
{
    bool reached = false;
    // Posted to the manager itself, so it lines up behind the calls already queued for that
    // object. Work that those calls queue in their turn may still be pending when this returns.
    QMetaObject::invokeMethod(
        &manager, [&reached] { reached = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return reached; }));
}

// One store file, one preference file and a facade factory.
struct Sandbox
{
    Sandbox()
    {
        // The registry outlives a single test. A facade left there by an earlier one would be
        // found by registeredFacade(), or be combined with the new one into a proxy.
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        store = DataManager::open(path());
        // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(store);
        defaults = std::make_unique<UserDefaults>(folder.filePath("preferences.json"));
    }

    QString path() const { return folder.filePath("store.sqlite"); }

    // A stored site made `minutesAgo` before now; without a session when `data` is nothing.
    std::shared_ptr<SiteModel> add(const QString& id, int minutesAgo, SiteType type,
                                   std::optional<QString> data = std::nullopt, bool enabled = true)
    {
        // A larger minutesAgo means an older site: 30 gives a creation time 1800 seconds back,
        // which puts the site after one made with 10 in the newest-first list.
        auto site = std::make_shared<SiteModel>(SiteModel::Init{
            .id = id,
            .name = id,
            .serverUrl = serverUrl,
            .username = "viewer",
            .data = std::move(data),
            .createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo),
            .isEnabled = enabled,
            .siteType = SiteModel::rawValue(type),
        });
        // Saved at once so the site is in the store before a manager starts. The returned pointer
        // is the object the manager will list too, which lets tests compare pointers and watch
        // fields change.
        store->context().insert(site);
        EXPECT_TRUE(store->save());
        return site;
    }

    std::shared_ptr<SiteModel> addSignedIn(const QString& id, int minutesAgo, SiteType type,
                                           bool enabled = true)
    {
        // Ids follow a pattern: site "a" has user "u-a" and token "token-a". The session says
        // "emby" whatever the site's type, so a Jellyfin facade in a test shows that the site's
        // type decides.
        return add(id, minutesAgo, type, jsonString(session("u-" + id, "token-" + id)), enabled);
    }

    // Can be called again on the same sandbox to play a restart, since each manager works from the
    // same store and preferences. Tests keep the manager in a local variable, so it is destroyed
    // before the sandbox.
    std::unique_ptr<SiteManager> start()
    {
        return std::make_unique<SiteManager>(*store, *defaults, facades.factory());
    }

    // Declared first and so destroyed last: the directory is removed after the store and the
    // preferences that use its files are gone.
    QTemporaryDir folder;
    std::unique_ptr<DataManager> store;
    std::unique_ptr<UserDefaults> defaults;
    FacadeRecorder facades;
};

// GoogleTest builds a new fixture for each test, and with it a new sandbox. Tests that loop over
// cases use TEST instead and create a Sandbox in every round.
class SiteManagerTest : public ::testing::Test
{
protected:
    Sandbox sandbox;
};

} // namespace

TEST_F(SiteManagerTest, AFirstLaunchHasNoSitesNoCurrentSiteAndNoFacade)
{
    const auto manager = sandbox.start();
    EXPECT_TRUE(manager->sites().isEmpty());
    EXPECT_EQ(manager->currentSiteId(), std::nullopt);
    EXPECT_EQ(manager->currentSite(), nullptr);
    EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>());
    EXPECT_TRUE(sandbox.facades.made.empty());
    // Starting without any site must not leave an empty preference behind.
    EXPECT_FALSE(sandbox.defaults->contains("currentSiteId"));
}

TEST_F(SiteManagerTest, StartUpListsTheSitesNewestFirstAndInstallsTheRememberedSite)
{
    sandbox.addSignedIn("old", 60, SiteType::jellyfin);
    const auto remembered = sandbox.addSignedIn("middle", 30, SiteType::emby);
    sandbox.addSignedIn("new", 10, SiteType::plex);
    // Created zero minutes ago, this site would come first by date; with its date removed it has
    // to come last, after the oldest dated one.
    const auto undated = sandbox.add("undated", 0, SiteType::emby);
    undated->createdAt.reset();
    ASSERT_TRUE(sandbox.store->save());
    sandbox.defaults->setValue("currentSiteId", "middle");

    const auto manager = sandbox.start();
    EXPECT_EQ(idsOf(manager->sites()), (QStringList{"new", "middle", "old", "undated"}));
    EXPECT_EQ(manager->currentSiteId(), "middle");
    EXPECT_EQ(manager->currentSite(), remembered);
    // Filtering by type keeps the order of the full list and leaves out the Jellyfin and Plex
    // sites.
    EXPECT_EQ(idsOf(manager->enabledSites(SiteType::emby)), (QStringList{"middle", "undated"}));

    // Start-up makes a facade for the remembered site alone, not one for each stored site.
    ASSERT_EQ(sandbox.facades.made.size(), 1u);
    const auto facade = registeredFacade();
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->kind, SiteType::emby);
    EXPECT_EQ(facade->params, params("u-middle", "token-middle"));
    // The session user's picture becomes the site's.
    EXPECT_EQ(remembered->avatar, serverUrl + "/avatar/u-middle");
}

TEST(SiteManager, StartUpFallsBackWhenTheRememberedSiteCannotBeCurrent)
{
    struct Case
    {
        const char* name;
        bool rememberedStored;
        bool otherEnabled;
        std::optional<QString> current;
        bool facade;
    };
    // Site "a" is the remembered one and, when stored, the newest but disabled. The fallback is
    // the newest enabled site, so "b" (10 minutes old) is picked before "c" (20). With nothing
    // enabled, "a" stays current but gets no facade.
    const Case cases[] = {
        {"the remembered site was deleted", false, true, "b", true},
        {"the remembered site is disabled", true, true, "b", true},
        {"no site is enabled", true, false, "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        if (c.rememberedStored)
            sandbox.addSignedIn("a", 5, SiteType::emby, /*enabled=*/false);
        sandbox.addSignedIn("b", 10, SiteType::jellyfin, c.otherEnabled);
        sandbox.addSignedIn("c", 20, SiteType::emby, c.otherEnabled);
        sandbox.defaults->setValue("currentSiteId", "a");

        const auto manager = sandbox.start();
        EXPECT_EQ(manager->currentSiteId(), c.current);
        // The preference follows the fallback, so the next start finds "b" directly.
        EXPECT_EQ(sandbox.defaults->string("currentSiteId"), c.current);
        const auto facade = registeredFacade();
        EXPECT_EQ(facade != nullptr, c.facade);
        if (facade) {
            EXPECT_EQ(facade->params, params("u-b", "token-b"));
        }
    }
}

TEST_F(SiteManagerTest, TheFirstSiteAddedBecomesCurrentOnceStoredAndLaterOnesDoNot)
{
    const auto manager = sandbox.start();
    // The spies are attached after start-up, so they count just what the added sites cause.
    QSignalSpy sitesChanged(manager.get(), &SiteManager::sitesChanged);
    QSignalSpy currentChanged(manager.get(), &SiteManager::currentSiteIdChanged);

    std::optional<bool> stored;
    // The site object comes back at once, while listing it and making it current wait until it is
    // stored; the callback reports that result.
    const auto first = manager->addSite("", serverUrl, "viewer", SiteType::emby, session("u-1", "tok-1"),
                                        [&](bool saved) { stored = saved; });
    EXPECT_EQ(first->name, serverUrl); // named after its address
    EXPECT_EQ(first->siteKind(), SiteType::emby);
    EXPECT_TRUE(manager->sites().isEmpty()); // stored later
    EXPECT_EQ(manager->currentSiteId(), std::nullopt);

    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    // The list holds the very object that addSite returned, not a copy read back from the store.
    EXPECT_EQ(manager->sites(), QList{first});
    EXPECT_EQ(manager->currentSiteId(), first->id);
    EXPECT_EQ(sandbox.defaults->string("currentSiteId"), first->id);
    EXPECT_EQ(sitesChanged.count(), 1);
    EXPECT_EQ(currentChanged.count(), 1);
    ASSERT_TRUE(registeredFacade());
    EXPECT_EQ(registeredFacade()->params, params("u-1", "tok-1"));

    const auto second =
        manager->addSite("Second", serverUrl, "other", SiteType::jellyfin, session("u-2", "tok-2"));
    // No callback was passed this time, so the test waits for the manager's queued work instead.
    settle(*manager);
    EXPECT_EQ(manager->sites(), (QList{second, first}));
    EXPECT_EQ(manager->currentSiteId(), first->id);
    EXPECT_EQ(currentChanged.count(), 1);
    // The second site did not become current, and so no facade was made for it.
    EXPECT_EQ(sandbox.facades.made.size(), 1u);

    // Reads the store file rather than the manager's objects, which shows that both sites really
    // were written.
    StoreProbe probe(sandbox.path());
    EXPECT_EQ(probe.count("SiteModel"), 2);
    EXPECT_EQ(probe.value(R"(SELECT "data" FROM "SiteModel" WHERE "id" = ?)", {second->id}),
              *jsonString(session("u-2", "tok-2")));
}

TEST_F(SiteManagerTest, SwitchingToADisabledSiteFallsBackToTheFirstEnabledOne)
{
    sandbox.addSignedIn("a", 10, SiteType::emby);
    sandbox.addSignedIn("b", 20, SiteType::jellyfin, /*enabled=*/false);
    const auto manager = sandbox.start();
    QSignalSpy currentChanged(manager.get(), &SiteManager::currentSiteIdChanged);

    // switchSite accepts the disabled site first and then moves on to an enabled one, hence two
    // change signals for one call, though the current site ends up where it began.
    manager->switchSite("b");
    EXPECT_EQ(manager->currentSiteId(), "a");
    EXPECT_EQ(currentChanged.count(), 2); // "b", then the fallback
    EXPECT_EQ(sandbox.defaults->string("currentSiteId"), "a");
    ASSERT_TRUE(registeredFacade());
    EXPECT_EQ(registeredFacade()->params, params("u-a", "token-a"));

    log::CaptureSink logs;
    // setCurrentSite, in contrast, refuses up front: it logs and emits nothing. An unknown id is
    // handled like a disabled site and gives the same message.
    manager->setCurrentSite("b");
    manager->setCurrentSite("missing");
    EXPECT_EQ(logs.entries().filter("Cannot set disabled site as current site").size(), 2);
    EXPECT_EQ(manager->currentSiteId(), "a");
    EXPECT_EQ(currentChanged.count(), 2);
}

TEST(SiteManager, DeletingOrDisablingTheCurrentSiteMovesTheCurrentSiteAway)
{
    struct Case
    {
        const char* name;
        bool remove;
        bool otherEnabled;
    };
    const Case cases[] = {
        {"delete, another site enabled", true, true},
        {"delete, no other site enabled", true, false},
        {"disable, another site enabled", false, true},
        {"disable, no other site enabled", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const auto current = sandbox.addSignedIn("a", 10, SiteType::emby);
        sandbox.addSignedIn("b", 20, SiteType::jellyfin, c.otherEnabled);
        sandbox.defaults->setValue("currentSiteId", "a");
        // Stored so that the two actions can be told apart later: deleting the site removes its
        // password, disabling it keeps it.
        ASSERT_TRUE(CredentialStore::shared().put("a", "password-a"));
        const auto manager = sandbox.start();
        // A weak pointer watches the facade without keeping it alive. The check below works only
        // while nothing else owns the facade, the recorder included.
        const std::weak_ptr<RecordingApiCompat> previous = sandbox.facades.last();
        ASSERT_FALSE(previous.expired());

        if (c.remove)
            manager->deleteSite(current);
        else
            manager->toggleSite(current);

        // With no enabled site left, the current site and its preference are cleared. This differs
        // from start-up, where a remembered but disabled site stays current when there is no
        // alternative.
        const std::optional<QString> expected = c.otherEnabled ? std::optional<QString>("b") : std::nullopt;
        EXPECT_EQ(manager->currentSiteId(), expected);
        EXPECT_EQ(sandbox.defaults->string("currentSiteId"), expected);
        // The signed-out site's facade is gone, also when no site replaces it.
        EXPECT_TRUE(previous.expired());
        const auto facade = registeredFacade();
        EXPECT_EQ(facade != nullptr, c.otherEnabled);
        if (facade) {
            EXPECT_EQ(facade->kind, SiteType::jellyfin);
        }

        // The file and the credential store are examined after the queued work has run, since
        // deleteSite and toggleSite may return before it is done.
        settle(*manager);
        StoreProbe probe(sandbox.path());
        if (c.remove) {
            EXPECT_EQ(idsOf(manager->sites()), QStringList{"b"});
            EXPECT_EQ(probe.count("SiteModel"), 1);
            EXPECT_EQ(CredentialStore::shared().get("a"), std::nullopt);
        } else {
            EXPECT_EQ(idsOf(manager->sites()), (QStringList{"a", "b"}));
            EXPECT_EQ(probe.value(R"(SELECT "isEnabled" FROM "SiteModel" WHERE "id" = 'a')"), 0);
            EXPECT_EQ(CredentialStore::shared().get("a"), "password-a");
        }
    }
}

TEST_F(SiteManagerTest, ReEnablingOrUpdatingASiteLeavesTheCurrentSiteAlone)
{
    sandbox.addSignedIn("a", 10, SiteType::emby);
    const auto disabled = sandbox.addSignedIn("b", 20, SiteType::jellyfin, /*enabled=*/false);
    const auto stale = sandbox.addSignedIn("c", 30, SiteType::emby, /*enabled=*/false);
    sandbox.defaults->setValue("currentSiteId", "a");
    const auto manager = sandbox.start();
    QSignalSpy currentChanged(manager.get(), &SiteManager::currentSiteIdChanged);

    // toggleSite works both ways; here it turns a disabled site on, and having a newly enabled
    // site is no reason to switch to it.
    manager->toggleSite(disabled);
    EXPECT_TRUE(disabled->isEnabled);
    // Besides replacing the session, updateSite enables the site again. Both changes show on the
    // object at once; the file is checked after settle().
    manager->updateSite(stale, session("u-c", "fresh-token"));
    EXPECT_TRUE(stale->isEnabled);
    EXPECT_EQ(stale->data, jsonString(session("u-c", "fresh-token")));
    settle(*manager);

    EXPECT_EQ(manager->currentSiteId(), "a");
    EXPECT_EQ(currentChanged.count(), 0);
    // The one facade is from start-up: neither call touched the current site, so none was rebuilt.
    EXPECT_EQ(sandbox.facades.made.size(), 1u);
    EXPECT_EQ(idsOf(manager->enabledSites()), (QStringList{"a", "b", "c"}));
    StoreProbe probe(sandbox.path());
    EXPECT_EQ(probe.value(R"(SELECT COUNT(*) FROM "SiteModel" WHERE "isEnabled" = 1)"), 3);
    EXPECT_EQ(probe.value(R"(SELECT "data" FROM "SiteModel" WHERE "id" = 'c')"),
              *jsonString(session("u-c", "fresh-token")));
}

TEST(SiteManager, OnlyASignedInEmbyOrJellyfinSiteGetsAFacade)
{
    // Has a server but no user and no token. It still gets a facade, with uid and token passed as
    // empty strings.
    ORVXSiteModel anonymous;
    anonymous.server.emplace();
    anonymous.server->url("http://127.0.0.1:8920/jf");

    struct Case
    {
        const char* name;
        SiteType type;
        std::optional<QString> data;
        std::optional<SiteType> kind;
        QMap<QString, QString> params;
    };
    // The kind follows the site's type. A Plex site gets no facade even with a complete session,
    // and neither does a site whose session is absent or cut off in the middle of its JSON.
    const Case cases[] = {
        {"emby", SiteType::emby, jsonString(session("u-x", "tok-x")), SiteType::emby, params("u-x", "tok-x")},
        {"jellyfin", SiteType::jellyfin, jsonString(session("u-x", "tok-x")), SiteType::jellyfin,
         params("u-x", "tok-x")},
        {"emby without user or token", SiteType::emby, jsonString(anonymous), SiteType::emby,
         params("", "", "http://127.0.0.1:8920/jf")},
        {"plex", SiteType::plex, jsonString(session("u-x", "tok-x")), std::nullopt, {}},
        {"no session", SiteType::emby, std::nullopt, std::nullopt, {}},
        {"a session that does not decode",
         SiteType::jellyfin,
         QString("{\"accessToken\":"),
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        // Every case starts on a working Emby site, so the switch must actively replace or remove
        // an installed facade instead of merely not adding one.
        sandbox.addSignedIn("before", 30, SiteType::emby);
        sandbox.add("x", 10, c.type, c.data);
        sandbox.defaults->setValue("currentSiteId", "before");
        const auto manager = sandbox.start();
        // A request still running on the previous site keeps its facade alive.
        const std::shared_ptr<RecordingApiCompat> inFlight = sandbox.facades.last();
        ASSERT_TRUE(inFlight);

        manager->switchSite("x");
        // The switch itself succeeds even for a site that cannot have a facade.
        EXPECT_EQ(manager->currentSiteId(), "x");
        // The previous site's facade never stays installed for another site.
        EXPECT_NE(BeanContainer::shared().getBean<IApiCompat>(), inFlight);
        const auto facade = registeredFacade();
        // Fatal on a mismatch, because the branch below reads c.kind, which is empty in the rows
        // without a facade.
        ASSERT_EQ(facade != nullptr, c.kind.has_value());
        if (facade) {
            EXPECT_EQ(facade->kind, *c.kind);
            EXPECT_EQ(facade->params, c.params);
        } else {
            // registeredFacade() is also null for a proxy, so the registry is asked directly
            // whether it is empty.
            EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>());
        }
    }
}

TEST_F(SiteManagerTest, ANewFacadeReplacesTheOldOneEvenWhileARequestStillHoldsIt)
{
    sandbox.addSignedIn("a", 10, SiteType::emby);
    sandbox.addSignedIn("b", 20, SiteType::jellyfin);
    sandbox.defaults->setValue("currentSiteId", "a");
    const auto manager = sandbox.start();
    // A strong reference keeps the old facade alive across the switch. If replacing it relied on
    // the object dying, both would now be registered and getBean() would hand out a proxy.
    const std::shared_ptr<RecordingApiCompat> inFlight = sandbox.facades.last();

    manager->switchSite("b");
    const auto facade = registeredFacade();
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->kind, SiteType::jellyfin);

    int answers = 0;
    // Goes through the registry as a caller would. One answer, one recorded call on the new facade
    // and none on the old show that the request was not sent to both.
    BeanContainer::shared().getBean<IApiCompat>()->resume(
        [&](std::optional<QList<ORVXMediaModel>>) { ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(facade->calls, QStringList{"resume"});
    EXPECT_TRUE(inFlight->calls.isEmpty());
}

TEST_F(SiteManagerTest, NoCurrentSiteRemovesThePreferenceAndTheFacade)
{
    sandbox.addSignedIn("a", 10, SiteType::emby);
    sandbox.defaults->setValue("currentSiteId", "a");
    const auto manager = sandbox.start();
    QSignalSpy currentChanged(manager.get(), &SiteManager::currentSiteIdChanged);
    ASSERT_TRUE(registeredFacade());

    // Clearing removes the key instead of storing an empty id, and it takes the facade out of the
    // registry as well.
    manager->setCurrentSiteId(std::nullopt);
    EXPECT_EQ(currentChanged.count(), 1);
    EXPECT_FALSE(sandbox.defaults->contains("currentSiteId"));
    EXPECT_EQ(manager->currentSite(), nullptr);
    EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>());

    // A restart remembers that there is no current site.
    const auto restarted = sandbox.start();
    EXPECT_EQ(restarted->currentSiteId(), std::nullopt);
}

TEST_F(SiteManagerTest, AnOldPasswordInAStoredSessionMovesToTheCredentialStoreAfterStartUp)
{
    // No preference is set, so this site is not the current one; its password has to move all the
    // same.
    sandbox.add("legacy", 10, SiteType::emby,
                QString::fromStdString(modelFixture("session-legacy-password.json")));
    const auto manager = sandbox.start();

    // Opens a new probe for each call, so every poll in the wait below reads the session as the
    // file holds it then.
    const auto storedSession = [&] {
        return StoreProbe(sandbox.path())
            .value(R"(SELECT "data" FROM "SiteModel" WHERE "id" = 'legacy')")
            .toString();
    };
    ASSERT_TRUE(waitUntil([&] { return !storedSession().contains("hunter2"); }));
    // By the time the password has left the file, it must already be in the credential store under
    // the site's id; the reverse order could lose it.
    EXPECT_EQ(CredentialStore::shared().get("legacy"), "hunter2");
    // The password alone is taken out; the rest of the session, such as its token, has to survive
    // the rewrite.
    EXPECT_TRUE(storedSession().contains("legacy-token"));
}

TEST_F(SiteManagerTest, NoCredentialCallRunsANestedEventLoop)
{
    test::InstalledKeyringLikeStore keyring;
    // Written straight into the memory behind the store, so that preparing the test does not pass
    // through the calls being watched.
    ASSERT_TRUE(keyring.store->memory.put("gone", "password-gone"));
    sandbox.add("legacy", 10, SiteType::emby,
                QString::fromStdString(modelFixture("session-legacy-password.json")));
    const auto gone = sandbox.addSignedIn("gone", 20, SiteType::emby);

    const auto manager = sandbox.start();
    // A nested loop would deliver queued calls in the middle of a manager method, while its state
    // is half changed. Start-up is checked by itself before deletion adds credential work.
    EXPECT_EQ(keyring.store->nestedLoops, 0);
    manager->deleteSite(manager->site("gone"));

    // Waits for both results together, the moved password and the deleted one, without assuming
    // which is finished first.
    ASSERT_TRUE(waitUntil([&] {
        return keyring.store->memory.get("legacy") == QStringLiteral("hunter2") &&
               !keyring.store->memory.get("gone");
    }));
    settle(*manager);
    EXPECT_EQ(keyring.store->nestedLoops, 0);
    EXPECT_EQ(idsOf(manager->sites()), QStringList{"legacy"});
    // The session held in memory has lost the password too, so a later save of this site cannot
    // write it back.
    EXPECT_FALSE(manager->site("legacy")->data->contains("hunter2"));
}
