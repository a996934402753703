/*
 * Runs sign-in and library answers through the ORVXEmby decoding types and checks the app-side
 * models they convert to, often as exact JSON text. The sign-in tests decode an answer, set its
 * server, build the user's picture address and then call model(). The library tests follow the
 * same path for a page of items, where the picture address built on an item turns into the
 * backdrop of the converted album. Fixture files supply the full answers, while short inline JSON
 * covers sparse, unreadable and edge cases.
 */
#include "ModelJsonSupport.h"
#include "ServerFixtures.h"

#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyPageable.h"
#include "model/ORVXEmbySiteModel.h"
#include "model/ORVXEmbyUserEntityModel.h"
#include "model/ORVXSiteLineModel.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// What the client does with a sign-in answer: the server address becomes the answer's
// server, the user gets a picture below it, and the session is kept.
ORVXSiteModel signIn(const char* fixture, const QString& address, const QString& prefix)
{
    auto answer = decodeOrThrow<ORVXEmbySiteModel>(serverFixture(fixture).toStdString());
    // Has to happen before model(), which fills both the session's server and its one-entry
    // endpoints list from this value; without it both stay unset, as SparseAnswersConvert shows.
    answer.server = ORVXEmbyEndpointModel::modelWithUrl(QUrl(address));
    if (answer.user)
        answer.user->buildImageWithUrl(address, prefix);
    return answer.model();
}

class ServerLibrary : public testing::Test
{
protected:
    // The settings object is shared by the whole process, so the quality is fixed before each test
    // that compares complete picture addresses, size and quality parameters included.
    void SetUp() override { OtherSettings::shared().setPictureQuality(PictureQuality::Normal); }
};

} // namespace

TEST(ServerSignIn, AnswersBecomeSessions)
{
    struct Row
    {
        const char* fixture;
        const char* address;
        // Path segment put between the address and "/Users/..."; an empty one adds nothing, not
        // even a slash.
        const char* prefix;
        const char* session;
    };
    // The server's id stays in the session, so backups of the site carry it.
    const Row rows[] = {
        {"emby-sign-in.json", "http://192.168.1.10:8096", "emby",
         R"({"accessToken":"e6b1c2d3a4f54e6b8c7d9e0f1a2b3c4d","serverId":"5f1c0e8ad2b34f6c9e7a41d2b08c3f91",)"
         R"("user":{"id":"9d3e2b1a0c4f4e5d8a7b6c5d4e3f2a10","username":"alice"},)"
         R"("server":{"remark":"","protocol":"http","host":"192.168.1.10","port":8096,"path":"/"},)"
         R"("endpoints":[{"remark":"","protocol":"http","host":"192.168.1.10","port":8096,"path":"/"}]})"},
        {"jellyfin-sign-in.json", "https://media.example.net/jf", "",
         R"({"accessToken":"0a9b8c7d6e5f40312a3b4c5d6e7f8091","serverId":"b7e4a1c09d2f4e3a8c6b5d4e3f2a1b0c",)"
         R"("user":{"id":"4e5f6a7b8c9d4e0f9a1b2c3d4e5f6a7b","username":"bruno","avatar":)"
         R"("https://media.example.net/jf/Users/4e5f6a7b8c9d4e0f9a1b2c3d4e5f6a7b/Images/Primary)"
         R"(?tag=0f1e2d3c4b5a69788796a5b4c3d2e1f0"},)"
         R"("server":{"remark":"","protocol":"https","host":"media.example.net","port":443,"path":"/jf/"},)"
         R"("endpoints":[{"remark":"","protocol":"https","host":"media.example.net","port":443,"path":"/jf/"}]})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const ORVXSiteModel session = signIn(row.fixture, row.address, row.prefix);
        EXPECT_EQ(encode(session), row.session);
        ASSERT_EQ(session.endpoints->size(), 1);
        // Endpoint equality ignores the remark, so this compares the address alone; the text
        // comparison above is what pins the empty remark.
        EXPECT_EQ(session.endpoints->at(0), *session.server);
        // Encoding leaves passwords out, so the text comparison could not reveal one and the field
        // is checked directly.
        EXPECT_FALSE(session.user->password);
    }
}

TEST(ServerSignIn, SparseAnswersConvert)
{
    // An answer without a User still converts to a session with a user object, but one with no
    // fields set. The server is left unset here, and no endpoints list appears either.
    const auto noUser = decodeOrThrow<ORVXEmbySiteModel>(R"({"AccessToken":"t","Type":"emby"})");
    ORVXSiteModel session = noUser.model();
    EXPECT_EQ(session.type, "emby");
    ASSERT_TRUE(session.user);
    EXPECT_EQ(encode(*session.user), "{}");
    EXPECT_FALSE(session.server);
    EXPECT_FALSE(session.endpoints);

    // A user is present but no picture address was built for it, so the avatar stays unset instead
    // of becoming an empty string.
    auto noPicture = decodeOrThrow<ORVXEmbySiteModel>(R"({"User":{"Name":"alice","Id":"u1"}})");
    noPicture.server = ORVXEmbyEndpointModel::modelWithUrl(QUrl("http://h"));
    session = noPicture.model();
    EXPECT_EQ(session.user->username, "alice");
    EXPECT_FALSE(session.user->avatar);
    EXPECT_FALSE(session.serverId);
}

TEST(ServerSignIn, AddressLinesNeedTheirRemark)
{
    const auto answer = decode<ORVXEmbySiteModel>(
        R"({"Endpoints":[{"remark":"lan","endpoint":{"remark":"","protocol":"http","host":"h","port":80,"path":""}},)"
        R"({"remark":""}]})");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->endpoints->size(), 2);
    const ORVXSiteLineModel& bare = answer->endpoints->at(1);
    // A line needs its remark and nothing else: the endpoint stays unset, and the two flags take
    // their defaults, true for showUrl and false for showDelay.
    EXPECT_FALSE(bare.endpoint);
    EXPECT_TRUE(bare.showUrl);
    EXPECT_FALSE(bare.showDelay);
    EXPECT_EQ(answer->endpoints->at(0).endpoint->host, "h");

    // Both flags are given the opposite of their defaults, so their absence from the text shows
    // they are not written at all, rather than skipped for being default.
    ORVXSiteLineModel line;
    line.showUrl = false;
    line.showDelay = true;
    EXPECT_EQ(encode(line), R"({"remark":""})");

    // One bad part makes the whole answer unreadable, even beside a good AccessToken: a missing or
    // null remark, an endpoint or server lacking required keys, or a number where text belongs.
    const char* const unreadable[] = {
        R"({"AccessToken":"t","Endpoints":[{"remark":"lan"},{"endpoint":null}]})",
        R"({"Endpoints":[{"remark":null}]})",
        R"({"Endpoints":[{"remark":"lan","endpoint":{"host":"h"}}]})",
        R"({"User":{"Id":5}})",
        R"({"Server":{"remark":"","protocol":"http","host":"h","port":80}})",
        R"({"AccessToken":7})",
    };
    for (const char* json : unreadable)
        EXPECT_FALSE(decode<ORVXEmbySiteModel>(json)) << json;
}

TEST(ServerSignIn, UserPictureCarriesItsTagBelowOneSlash)
{
    struct Row
    {
        const char* url;
        const char* prefix;
        const char* primary;
    };
    // The first two rows differ only in the trailing slash of the address and must give the same
    // picture address; the third has a slash and no prefix, where careless joining would give
    // "//Users".
    const Row rows[] = {
        {"http://h:8096/", "emby", "http://h:8096/emby/Users/u1/Images/Primary?tag=t1"},
        {"http://h:8096", "emby", "http://h:8096/emby/Users/u1/Images/Primary?tag=t1"},
        {"http://h:8096/", "", "http://h:8096/Users/u1/Images/Primary?tag=t1"},
    };
    for (const Row& row : rows) {
        ORVXEmbyUserEntityModel user;
        user.ID = "u1";
        user.primaryImageTag = "t1";
        // Every field starts filled, which shows what a rebuild does to old values: primary is
        // replaced, backdrop and logo are cleared, and the backdrops list is kept.
        user.image =
            ORVXMediaImageModel{.primary = "p", .backdrop = "b", .backdrops = QStringList{"b"}, .logo = "l"};
        user.buildImageWithUrl(row.url, row.prefix);
        EXPECT_EQ(user.image->primary, row.primary) << row.url;
        EXPECT_FALSE(user.image->backdrop);
        EXPECT_FALSE(user.image->logo);
        EXPECT_EQ(user.image->backdrops, QStringList{"b"});
    }
    EXPECT_EQ(encode(ORVXEmbyUserEntityModel{}), "{}");
}

TEST_F(ServerLibrary, LibraryPagesConvert)
{
    struct Row
    {
        const char* fixture;
        const char* server;
        const char* prefix;
        const char* albums;
    };
    // Libraries keep the order of the answer. "Music" and the second "Shows" have no backdrop key
    // at all. The rows also cover both joins: no trailing slash with a prefix, and a trailing
    // slash without one.
    const Row rows[] = {
        {"emby-views.json", "http://192.168.1.10:8096", "emby",
         R"([{"id":"4","title":"Movies","type":"movies","backdrop":)"
         R"("http://192.168.1.10:8096/emby/Items/4/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=2f4e6d8c"},)"
         R"({"id":"3","title":"TV Shows","type":"tvshows","backdrop":)"
         R"("http://192.168.1.10:8096/emby/Items/3/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=9c7e5a3b"},)"
         R"({"id":"7","title":"Music","type":"music"}])"},
        {"jellyfin-views.json", "https://media.example.net/jf/", "",
         R"([{"id":"f137a2dd21bbc1b99aa5c0f6bf02a805","title":"Films","type":"movies","backdrop":)"
         R"("https://media.example.net/jf/Items/f137a2dd21bbc1b99aa5c0f6bf02a805/Images/Primary?maxHeight=338&maxWidth=600&quality=90)"
         R"(&tag=b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6"},)"
         R"({"id":"a656b907eb3a73532e40e44b968d0225","title":"Shows","type":"tvshows"}])"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        auto page = decodePageable<ORVXEmbyAlbumModel>(serverFixture(row.fixture));
        ASSERT_TRUE(page && page->items);
        QList<ORVXAlbumModel> albums;
        for (ORVXEmbyAlbumModel& library : *page->items) {
            // Works on the page's own item through a reference, and before model(), because the
            // converted backdrop is taken from the address built here.
            library.buildImageWithUrl(row.server, row.prefix);
            albums.append(library.model());
        }
        EXPECT_EQ(encodeList(albums), row.albums);
    }
}

TEST_F(ServerLibrary, ArtworkEdgeCases)
{
    // A library without id or picture tag gets no address; a rebuilt one keeps its backdrop list.
    ORVXEmbyAlbumModel library;
    EXPECT_EQ(encode(library), "{}");
    library.image = ORVXMediaImageModel{.backdrops = QStringList{"kept"}};
    library.buildImageWithUrl("http://h");
    EXPECT_FALSE(library.image->primary);
    EXPECT_EQ(library.image->backdrops, QStringList{"kept"});
    EXPECT_FALSE(library.title());

    library.ID = "42";
    library.primary = "t42";
    library.name = "Films";
    library.type = "movies";
    library.buildImageWithEndpoint(ORVXEmbyEndpointModel::modelWithUrl(QUrl("http://h:8096")), "");
    EXPECT_FALSE(library.image->logo);
    EXPECT_EQ(library.title(), "Films");
    // The picture tag is the "Primary" of the answer's "ImageTags".
    EXPECT_EQ(encode(library),
              R"({"Id":"42","ImageTags":{"Primary":"t42"},"Name":"Films","image":{"primary":)"
              R"("http://h:8096/Items/42/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=t42",)"
              R"("backdrops":["kept"]},)"
              R"("CollectionType":"movies"})");
    // Converting a library leaves the album's url unset even when a picture address exists.
    EXPECT_FALSE(library.model().url);
    EXPECT_FALSE(ORVXEmbyAlbumModel{}.model().backdrop);

    // A number as type, a list as logo and an array at the top level each give no library, rather
    // than one with gaps.
    for (const char* json : {R"({"CollectionType":1})", R"({"image":{"logo":[]}})", R"([])"})
        EXPECT_FALSE(decode<ORVXEmbyAlbumModel>(json)) << json;
}
