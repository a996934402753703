// The site editor's form over a real site manager and store: the checks before a save, the
// address it stores, what the session keeps, and where the password goes.

#include "AccountFixture.h"

#include "core/platform/Log.h"
#include "core/registry/JsonBridge.h"
#include "pages/SiteEditState.h"
#include "pages/SiteTypeBadge.h"

#include <QSignalSpy>

#include <nlohmann/json.hpp>

using namespace orvane;
using namespace orvane::test;

namespace {

// Works the SiteEditState form on one stored, signed-in site. SetUp() adds the site and completes
// its session, openEditor() fills a form from it, the setters take the place of typing, save()
// runs the checks and the write, and storedSession() reads the outcome back from the store. The
// password travels apart from the other fields: it is kept in the credential store under the
// site's id and arrives or is written a moment later, so opening and saving both wait. The tests
// without the fixture run the address, trimming and badge rules over tables of inputs.
class SiteEditor : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        siteId = addAccountSite(QStringLiteral("http://nas:8096"), QStringLiteral("Living room"));
        site = siteManager().site(siteId);
        ASSERT_TRUE(site);
        // What a sign-in stores besides address and user: the server's id and its addresses.
        ORVXSiteModel session = *site->session();
        session.serverId = QStringLiteral("server-1");
        session.endpoints = QList<ORVXEndpointModel>{*session.server};
        // The session is a decoded copy of the JSON text in the site's data. Changes to the copy
        // count only once they are written back as text and saved.
        site->data = jsonString(session);
        data->save();
    }

    std::unique_ptr<SiteEditState> openEditor()
    {
        auto editor = std::make_unique<SiteEditState>(siteManager(), *credentials, site);
        editor->loadSiteData();
        // The password arrives from the store a moment later.
        settle();
        return editor;
    }

    static void settle()
    {
        waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    // Saves and waits for the store's answer to the password write, if any.
    static bool save(SiteEditState& editor)
    {
        // The spy has to be in place before saveSite(), because saved can be emitted inside that
        // call, as the rename test below relies on.
        QSignalSpy saved(&editor, &SiteEditState::saved);
        editor.saveSite();
        waitUntil([&] { return !editor.isSaving(); });
        // Exactly one signal counts as success. Refused checks and a refused password write send
        // none, so both give false.
        return saved.size() == 1;
    }

    // The session as stored, read back from the store.
    ORVXSiteModel storedSession()
    {
        siteManager().fetchSitesSync();
        // If the stored text does not decode, an empty session comes back, so a test fails on the
        // values it compares and not on an empty optional.
        return siteManager().site(siteId)->session().value_or(ORVXSiteModel{});
    }

    QString siteId;
    std::shared_ptr<SiteModel> site;
};

TEST_F(SiteEditor, FillsTheFormFromTheSite)
{
    credentials->put(siteId, QStringLiteral("secret"));
    const auto editor = openEditor();
    EXPECT_EQ(editor->siteName(), "Living room");
    EXPECT_EQ(editor->serverUrl(), "http://nas:8096");
    EXPECT_EQ(editor->username(), "viewer");
    EXPECT_EQ(editor->password(), "secret");
    EXPECT_EQ(editor->siteType(), "emby");
}

TEST_F(SiteEditor, RefusedChecksWriteNothing)
{
    struct Case
    {
        const char* address;
        const char* user;
        const char* message;
    };
    // The rows go through a blank address, a blank user beside a valid new address, and then
    // addresses with a scheme other than http or https, without a host, or with a space in the
    // host.
    const Case cases[] = {
        {"", "viewer", SiteEditState::emptyAddressMessage},
        {" \t ", "viewer", SiteEditState::emptyAddressMessage},
        {"http://other:8096", " \t", SiteEditState::emptyUsernameMessage},
        {"ftp://x", "viewer", SiteEditState::invalidAddressMessage},
        {"http://", "viewer", SiteEditState::invalidAddressMessage},
        {"::", "viewer", SiteEditState::invalidAddressMessage},
        {"http://a b", "viewer", SiteEditState::invalidAddressMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto editor = openEditor();
        // The name is valid and changed in each case, so a save that wrote some fields before a
        // check refused the rest would show in the site's name below.
        editor->setSiteName(QStringLiteral("Renamed"));
        editor->setServerUrl(QString::fromUtf8(c.address));
        editor->setUsername(QString::fromUtf8(c.user));
        EXPECT_FALSE(save(*editor));
        EXPECT_EQ(editor->errorMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(site->name, "Living room");
        EXPECT_EQ(site->serverUrl, "http://nas:8096");
        EXPECT_EQ(storedSession().accessToken, "token");
    }
}

TEST_F(SiteEditor, AnotherAttemptClearsTheMessage)
{
    const auto editor = openEditor();
    editor->setServerUrl(QString());
    EXPECT_FALSE(save(*editor));
    EXPECT_FALSE(editor->errorMessage().isEmpty());
    editor->setServerUrl(QStringLiteral("http://nas:8096"));
    EXPECT_TRUE(save(*editor));
    EXPECT_TRUE(editor->errorMessage().isEmpty());
}

TEST(SiteEditAddress, StoredNormalForm)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"http://nas:8096/emby", QStringLiteral("http://nas:8096/emby")},
        {"http://nas", QStringLiteral("http://nas:80")},
        {"https://nas", QStringLiteral("https://nas:443")},
        {"HTTPS://nas/web/", QStringLiteral("HTTPS://nas:443/web")},
        {"nas:8096", QStringLiteral("http://nas:8096")},
        {"192.168.1.5:8096", QStringLiteral("http://192.168.1.5:8096")},
        {"[::1]:8096", QStringLiteral("http://[::1]:8096")},
        {"ftp://x", std::nullopt},
        {"http://", std::nullopt},
        {"::", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SiteEditState::normalizedServerAddress(QString::fromUtf8(text)), expected) << text;
}

TEST(SiteEditAddress, OnlySpacesAndTabsAreTrimmed)
{
    // Trimming stops at the first character that is neither a space nor a tab. So " \n " loses its
    // outer spaces and keeps the newline, which QString::trimmed() would have removed too.
    const std::pair<const char*, const char*> cases[] = {
        {" \tHome\t ", "Home"}, {"a b", "a b"}, {"\nviewer\n", "\nviewer\n"}, {" \n ", "\n"}, {" \t ", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SiteEditState::trimBlanks(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST_F(SiteEditor, SavesTrimmedFieldsAndTheUntrimmedPassword)
{
    const auto editor = openEditor();
    QSignalSpy dismissed(editor.get(), &SiteEditState::dismissRequested);
    editor->setSiteName(QStringLiteral(" \tDen "));
    editor->setServerUrl(QStringLiteral("\thttp://nas:8920/emby/ "));
    editor->setUsername(QStringLiteral(" viewer\t"));
    editor->setPassword(QStringLiteral(" p w "));
    ASSERT_TRUE(save(*editor));
    EXPECT_EQ(dismissed.size(), 1);

    siteManager().fetchSitesSync();
    const std::shared_ptr<SiteModel> stored = siteManager().site(siteId);
    EXPECT_EQ(stored->name, "Den");
    // The tab and the space around the address go first and the trailing slash after them; the
    // explicit port and the path stay.
    EXPECT_EQ(stored->serverUrl, "http://nas:8920/emby");
    EXPECT_EQ(stored->username, "viewer");
    EXPECT_EQ(stored->siteType, "emby");
    EXPECT_TRUE(stored->isEnabled);
    // A blank can be part of a password, so it is stored exactly as typed, unlike the other three
    // fields.
    EXPECT_EQ(credentials->get(siteId), " p w ");
    EXPECT_EQ(editor->siteName(), " \tDen ") << "the form keeps what was typed";
}

TEST_F(SiteEditor, AnEmptyNameIsAccepted)
{
    const auto editor = openEditor();
    editor->setSiteName(QString());
    ASSERT_TRUE(save(*editor));
    // The name is the one text field checked here that may be empty; a blank address or user
    // refuses the save.
    EXPECT_EQ(site->name, "");
}

TEST_F(SiteEditor, ARenameKeepsTheSignIn)
{
    const auto editor = openEditor();
    QSignalSpy saved(editor.get(), &SiteEditState::saved);
    editor->setSiteName(QStringLiteral("Den"));
    // Same host: another port and path keep the sign-in too.
    editor->setServerUrl(QStringLiteral("http://NAS:8920/emby"));
    editor->saveSite();
    ASSERT_EQ(saved.size(), 1);
    // The signal's argument tells whether the viewer has to sign in again.
    EXPECT_FALSE(saved.first().first().toBool()) << "no new sign-in needed";

    const ORVXSiteModel session = storedSession();
    EXPECT_EQ(session.type, "emby");
    EXPECT_EQ(session.accessToken, "token");
    EXPECT_EQ(session.serverId, "server-1");
    ASSERT_TRUE(session.user);
    EXPECT_EQ(session.user->id, "u1");
    EXPECT_EQ(session.user->username, "viewer");
    // The session text carries no password; that belongs to the credential store.
    EXPECT_FALSE(session.user->password);
    ASSERT_TRUE(session.server);
    EXPECT_EQ(session.server->url(), "http://nas:8920/emby");
    ASSERT_TRUE(session.endpoints);
    EXPECT_EQ(session.endpoints->size(), 1);
}

TEST_F(SiteEditor, ANewHostOrUserDropsTheSignIn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://other:8096", "viewer"},
        {"http://nas:8096", "someone"},
    };
    for (const auto& [address, user] : cases) {
        SCOPED_TRACE(address);
        // The case before has already dropped the token and the user id. Both are put back here,
        // since otherwise the checks below would pass with nothing to drop.
        ORVXSiteModel signedIn = storedSession();
        signedIn.accessToken = QStringLiteral("token");
        signedIn.user->id = QStringLiteral("u1");
        siteManager().updateSite(site, signedIn);

        const auto editor = openEditor();
        QSignalSpy saved(editor.get(), &SiteEditState::saved);
        editor->setServerUrl(QString::fromUtf8(address));
        editor->setUsername(QString::fromUtf8(user));
        editor->saveSite();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_TRUE(saved.first().first().toBool()) << "the viewer signs in again";
        const ORVXSiteModel session = storedSession();
        EXPECT_FALSE(session.accessToken);
        EXPECT_FALSE(session.user->id);
        EXPECT_FALSE(session.user->accessToken);
        EXPECT_EQ(session.user->username, QString::fromUtf8(user));
        // Only what belongs to the sign-in goes: the server's id and the type are kept.
        EXPECT_EQ(session.serverId, "server-1");
        EXPECT_EQ(session.type, "emby");
    }
}

TEST_F(SiteEditor, APasswordFromAnOldRecordMovesToTheStore)
{
    ORVXSiteModel old = *site->session();
    old.user->password = QStringLiteral("legacy");
    // Written as older versions did, past the code that drops it.
    nlohmann::ordered_json json = old;
    json["user"]["password"] = "legacy";
    site->data = QString::fromStdString(json.dump());
    data->save();

    const auto editor = openEditor();
    // Nothing was put in the credential store, so the form falls back to the password in the old
    // record. The save then writes it to the store and rewrites the record without it.
    EXPECT_EQ(editor->password(), "legacy");
    ASSERT_TRUE(save(*editor));
    EXPECT_EQ(credentials->get(siteId), "legacy");
    EXPECT_FALSE(site->data->contains(QStringLiteral("legacy")));
}

TEST_F(SiteEditor, AFailedReadIsNotWrittenBack)
{
    credentials->put(siteId, QStringLiteral("secret"));
    credentials->failReads = true;
    const auto editor = openEditor();
    // The field is empty because the read failed, not because there is no password. The save must
    // not take that for a cleared password, or it would overwrite "secret" with nothing.
    EXPECT_EQ(editor->password(), "");
    editor->setSiteName(QStringLiteral("Den"));
    ASSERT_TRUE(save(*editor));
    EXPECT_EQ(credentials->get(siteId), "secret");
}

TEST_F(SiteEditor, ARefusedPasswordWriteKeepsTheSiteAndSaysSo)
{
    const auto editor = openEditor();
    QSignalSpy dismissed(editor.get(), &SiteEditState::dismissRequested);
    credentials->refuseWrites = true;
    editor->setSiteName(QStringLiteral("Den"));
    editor->setPassword(QStringLiteral("new"));
    // A refused password write holds back the whole save: the new name does not reach the site,
    // the editor is not dismissed and the message says why.
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(editor->errorMessage(), QString::fromUtf8(SiteEditState::passwordNotKeptMessage));
    EXPECT_EQ(dismissed.size(), 0);
    EXPECT_EQ(site->name, "Living room");
    EXPECT_FALSE(editor->isSaving());

    credentials->refuseWrites = false;
    // The same form is saved again with nothing retyped, so the refused attempt must have left the
    // name and the password in place.
    EXPECT_TRUE(save(*editor)) << "a later attempt writes it";
    EXPECT_EQ(credentials->get(siteId), "new");
}

TEST_F(SiteEditor, AnUndecodableSessionIsReplaced)
{
    site->data = QStringLiteral("{not json");
    data->save();
    // The sink has to exist before the editor loads and saves, because the warning searched for
    // below is logged on the way.
    log::CaptureSink log;
    const auto editor = openEditor();
    editor->setServerUrl(QStringLiteral("other:8096"));
    ASSERT_TRUE(save(*editor));
    // The message says that the site's data could not be parsed and that default values are used.
    EXPECT_TRUE(log.contains(QStringLiteral("警告: 无法解析站点数据，使用默认值")));
    const ORVXSiteModel session = storedSession();
    ASSERT_TRUE(session.user);
    // No session could be read, so the user name comes from the form, which was filled from the
    // site itself. There is no token to carry over.
    EXPECT_EQ(session.user->username, "viewer");
    EXPECT_FALSE(session.accessToken);
    ASSERT_TRUE(session.server);
    EXPECT_EQ(session.server->url(), "http://other:8096");
}

TEST(SiteTypeBadges, EachTypeAndNone)
{
    // The type must match exactly. "189cloud" has an icon of its own, while "cloud189" is unknown
    // and gets the same logo_emby as an empty type.
    const std::pair<const char*, const char*> cases[] = {
        {"emby", "logo_emby"},           {"jellyfin", "logo_jellyfin"},
        {"plex", "play.rectangle.fill"}, {"alist", "list.bullet.rectangle"},
        {"webdav", "folder.fill"},       {"onedrive", "cloud.fill"},
        {"189cloud", "icloud.fill"},     {"", "logo_emby"},
        {"cloud189", "logo_emby"},
    };
    for (const auto& [type, icon] : cases)
        EXPECT_EQ(SiteTypeBadge::badge(QString::fromLatin1(type)).icon(), QString::fromLatin1(icon)) << type;
}

} // namespace
