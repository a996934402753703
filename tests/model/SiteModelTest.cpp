// Site records: their defaults, their kind, and the two conversions to and from a backup entry.

#include "ModelJsonSupport.h"

#include "core/storage/CredentialStore.h"
#include "model/AppBackupData.h"
#include "model/SiteModel.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Decodes the whole fixture on every call and returns one entry by value. A reference would not
// do, because the decoded backup is a temporary that ends with the return statement.
SiteBackupData backupEntry(int index)
{
    return decodeOrThrow<AppBackupData>(modelFixture("backup.json")).sites.at(index);
}

} // namespace

TEST(SiteModel, ANewRecordHasAFreshIdTheCurrentTimeAndNothingElse)
{
    // Taken before the records are built. The record reads the real clock, so its creation time
    // can only be checked as lying between this moment and a second reading below.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const SiteModel site({.name = "Home", .serverUrl = "http://127.0.0.1:8096", .username = "viewer"});
    const SiteModel other({.name = "Home"});

    // A UUID text without braces: 32 hex digits and four hyphens make 36 characters.
    EXPECT_EQ(site.id.size(), 36);
    EXPECT_NE(site.id, other.id);
    // Stops the test when there is no date, since the next two lines dereference it.
    ASSERT_TRUE(site.createdAt);
    EXPECT_GE(*site.createdAt, before);
    EXPECT_LE(*site.createdAt, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(site.isEnabled);
    EXPECT_FALSE(site.data || site.siteType || site.avatar);
    // Zero is the persistent id of a record that has no row in the store.
    EXPECT_EQ(site.persistentId(), 0);
}

TEST(SiteModel, TheKindMatchesRawValuesExactly)
{
    // Each row pairs a stored text with the kind it must give. The text "189cloud" and the
    // enumerator cloud189 differ, and only the text is accepted. "Emby" shows that case matters,
    // and both an empty and an absent type give no kind.
    const std::pair<std::optional<QString>, std::optional<SiteModel::SiteType>> rows[] = {
        {"emby", SiteModel::SiteType::emby},
        {"jellyfin", SiteModel::SiteType::jellyfin},
        {"189cloud", SiteModel::SiteType::cloud189},
        {"Emby", std::nullopt},
        {"", std::nullopt},
        {"cloud189", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [raw, kind] : rows) {
        SiteModel site;
        site.siteType = raw;
        EXPECT_EQ(site.siteKind(), kind) << raw.value_or("(none)").toStdString();
    }
    // The round trip also covers the kinds that the table above leaves out.
    for (const SiteModel::SiteType type : SiteModel::allSiteTypes())
        EXPECT_EQ(SiteModel::siteTypeFromRawValue(SiteModel::rawValue(type)), type);
    // A fixed count, so adding or dropping a kind fails here even when its round trip works.
    EXPECT_EQ(SiteModel::allSiteTypes().size(), 7);
}

TEST(SiteModel, TheBackupEntryDescribesTheRecordWithoutItsPassword)
{
    struct Case
    {
        const char* name;
        std::optional<QString> siteType;
        std::optional<QString> data;
        const char* entry;
    };
    // An absent site type is written as an empty text, not left out. With a readable session, the
    // user's id, server id and token come from that session. The lone "{" is broken JSON, and its
    // row shows that the entry then falls back to the record's own name, address and username
    // while keeping its type.
    const Case cases[] = {
        {"no session", std::nullopt, std::nullopt,
         R"({"type":"","remark":"Home","endpoint":{"remark":"Home","protocol":"http","host":"127.0.0.1","port":8096,)"
         R"("path":""},"endpoints":[{"remark":"Home","protocol":"http","host":"127.0.0.1","port":8096,"path":""}],)"
         R"("user":{"username":"viewer"}})"},
        {"a session holding an old password", "emby",
         QString::fromStdString(modelFixture("session-legacy-password.json")),
         R"({"type":"emby","remark":"Home","endpoint":{"remark":"Home","protocol":"http","host":"127.0.0.1",)"
         R"("port":8096,"path":""},"endpoints":[{"remark":"Home","protocol":"http","host":"127.0.0.1","port":8096,)"
         R"("path":""}],"user":{"id":"u-1","username":"viewer","siteId":"srv-9","accessToken":"legacy-token"}})"},
        {"a session that does not decode", "jellyfin", QString("{"),
         R"({"type":"jellyfin","remark":"Home","endpoint":{"remark":"Home","protocol":"http","host":"127.0.0.1",)"
         R"("port":8096,"path":""},"endpoints":[{"remark":"Home","protocol":"http","host":"127.0.0.1","port":8096,)"
         R"("path":""}],"user":{"username":"viewer"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SiteModel site({.name = "Home", .serverUrl = "http://127.0.0.1:8096", .username = "viewer"});
        site.siteType = c.siteType;
        site.data = c.data;
        // The whole text is compared, so key order counts, and one extra key, such as a password,
        // fails the case.
        EXPECT_EQ(encode(site.backupData()), c.entry);
    }
}

TEST(SiteModel, RestoringAnEntryKeepsWhatTheEntryDoesNotCarry)
{
    const std::string session = modelFixture("session.json");
    SiteBackupData renamed;
    renamed.type = "jellyfin";
    renamed.remark = "Cabin";
    // The endpoint is optional and must exist before its address can be set.
    renamed.endpoint.emplace();
    renamed.endpoint->url("https://cabin.example.org:8920");
    // Only the username is set. The id, token and picture expected in the signed-in case can
    // therefore come only from the session already stored.
    renamed.user = ORVXSiteUserModel{.username = "guest"};

    // The data field is the record's session before the restore and entry is what gets restored.
    // The last three fields are the expected results.
    struct Case
    {
        const char* name;
        std::optional<QString> data;
        SiteBackupData entry;
        const char* serverUrl;
        const char* username;
        const char* session;
    };
    // In the first case the token, carried by the entry's user, ends up at the top level of the
    // session. In the second, the missing address gives an empty URL but still a server block with
    // http and port 80, and the old username stays. In the third, the server block takes the new
    // address while the list of endpoints keeps the old ones.
    const Case cases[] = {
        {"a new record from a full entry", std::nullopt, backupEntry(0), "http://192.168.1.20:8096/emby",
         "viewer",
         R"({"type":"emby","accessToken":"tok-1","serverId":"srv-1","user":{"id":"u-1","username":"viewer"},)"
         R"("server":{"remark":"","protocol":"http","host":"192.168.1.20","port":8096,"path":"/emby"}})"},
        {"a new record from an entry without address or user", std::nullopt, backupEntry(2), "", "kept",
         R"({"user":{},"server":{"remark":"","protocol":"http","host":"","port":80,"path":""}})"},
        // A site edit: the session keeps its kind, its addresses, its token and the picture.
        {"a signed-in record", QString::fromStdString(session), renamed, "https://cabin.example.org:8920",
         "guest",
         R"({"type":"jellyfin","accessToken":"0123456789abcdef0123456789abcdef","serverId":"f1e2d3c4b5a6",)"
         R"("user":{"id":"u-42","username":"guest","siteId":"f1e2d3c4b5a6",)"
         R"("accessToken":"0123456789abcdef0123456789abcdef",)"
         R"("avatar":"http://127.0.0.1:8096/Users/u-42/Images/Primary"},)"
         R"("server":{"remark":"","protocol":"https","host":"cabin.example.org","port":8920,"path":""},)"
         R"("endpoints":[{"remark":"Home","protocol":"http","host":"127.0.0.1","port":8096,"path":""},)"
         R"({"remark":"Outside","protocol":"https","host":"media.example.org","port":443,"path":"/jf"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values differ from those in the entries, so a field that restore() skips
        // shows up as a leftover.
        SiteModel site({.id = "site-1", .name = "Old", .serverUrl = "http://old", .username = "kept"});
        site.data = c.data;
        site.avatar = "http://127.0.0.1/avatar.png";
        // Copied first, because restore() changes the record in place.
        const QString id = site.id;
        const auto created = site.createdAt;
        site.restore(c.entry);

        // An entry without a remark must clear the name rather than leave "Old" behind.
        EXPECT_EQ(site.name, c.entry.remark.value_or(""));
        EXPECT_EQ(site.serverUrl, c.serverUrl);
        EXPECT_EQ(site.siteType, c.entry.type);
        EXPECT_EQ(site.username, c.username);
        EXPECT_EQ(site.data, c.session);
        EXPECT_EQ(site.id, id);
        EXPECT_EQ(site.createdAt, created);
        // This is the record's own picture, separate from the avatar inside the session's user.
        EXPECT_EQ(site.avatar, "http://127.0.0.1/avatar.png");
    }
}

TEST(SiteModel, ARecordRestoredFromItsOwnEntryMatchesIt)
{
    // The address names no port. The entry holds the http default, 80, as a number, so the
    // restored address spells it out.
    SiteModel original({.name = "Home", .serverUrl = "http://127.0.0.1", .username = "viewer"});
    original.siteType = "emby";
    original.data = QString::fromStdString(modelFixture("session-legacy-password.json"));

    SiteModel copy({.name = "placeholder"});
    copy.restore(original.backupData());
    EXPECT_EQ(copy.name, "Home");
    EXPECT_EQ(copy.siteKind(), SiteModel::SiteType::emby);
    EXPECT_EQ(copy.username, "viewer");
    EXPECT_EQ(copy.serverUrl, "http://127.0.0.1:80"); // the address in its normalised form
    const auto session = copy.session();
    ASSERT_TRUE(session && session->user);
    EXPECT_EQ(session->user->id, "u-1");
    EXPECT_EQ(session->accessToken, "legacy-token");
    // The server id travels as the siteId of the entry's user and returns to its own field here.
    EXPECT_EQ(session->serverId, "srv-9");
    // The type comes from the entry: without it the session would not be valid.
    EXPECT_EQ(session->type, "emby");
    EXPECT_TRUE(session->isValid());
    // The entry also lists its single address under endpoints, but the session gets no list from
    // it.
    EXPECT_FALSE(session->endpoints);
    EXPECT_FALSE(copy.data->contains("hunter2"));
}

TEST(SiteModel, AnEditHandsAnOldPasswordToTheCredentialStore)
{
    // The store answers later; the edit itself answers at once with a session free of it.
    SiteModel site({.id = "site-legacy", .name = "Home", .serverUrl = "http://192.168.1.20:8096/emby"});
    // The old password exists only in this session text. The backup entry leaves it out, so
    // restore() has to take it from the record's previous data before replacing that data.
    site.data = QString::fromStdString(modelFixture("session-legacy-password.json"));
    site.restore(site.backupData());

    EXPECT_FALSE(site.data->contains("hunter2"));
    EXPECT_EQ(site.session()->accessToken, "legacy-token");
    // Polls until the password arrives, because reading straight after the edit could come too
    // early.
    EXPECT_TRUE(
        orvane::test::waitUntil([] { return CredentialStore::shared().get("site-legacy").has_value(); }));
    // Passwords are filed under the record's id, which is why this record is given a fixed one.
    EXPECT_EQ(CredentialStore::shared().get("site-legacy"), "hunter2");
}

TEST(SiteModel, ARecordRebuiltFromABackupEntryGetsItsServerType)
{
    struct Row
    {
        QString type;
        std::optional<QString> sessionType;
    };
    // A type of "webdav" or an empty one is not passed on to the session, which then has no type
    // and is not valid.
    const Row rows[] = {
        {"emby", "emby"}, {"jellyfin", "jellyfin"}, {"webdav", std::nullopt}, {"", std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type.toStdString());
        SiteBackupData entry;
        entry.type = row.type;
        entry.remark = "Home";
        entry.endpoint.emplace();
        entry.endpoint->url("http://127.0.0.1:8096");
        // The id, username and token are the same in every row, so the type alone decides whether
        // the session is valid.
        entry.user = ORVXSiteUserModel{.id = "u-1", .username = "viewer", .accessToken = "token-1"};

        // Starts without any session, so all that is read back below was built from the entry.
        SiteModel fresh;
        fresh.restore(entry);

        const auto session = fresh.session();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->type, row.sessionType);
        EXPECT_EQ(session->isValid(), row.sessionType.has_value());
    }
}
