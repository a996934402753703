/*
 * Compares the picture addresses built by the item, person, library and user records with complete
 * expected texts. The first three tests decode small JSON texts, call buildImageWithUrl with a
 * server address and a prefix, and read the result from the record's image. Picture quality is a
 * shared setting that is read while building, so each of these tests sets it before its first
 * build. The last test leaves the records out and checks the escaping in serverimage directly.
 */
#include "ModelJsonSupport.h"

#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyUserEntityModel.h"
#include "model/ServerImageAddress.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;
using namespace orvane::test;

// Every builder, for both server kinds and every picture-quality choice: items and
// libraries carry the quality query, persons the size of their card, users none, and only Emby addresses
// have the "emby" segment.
TEST(ServerImageAddress, BothServerKindsAndEveryQuality)
{
    // One prefix with one quality, and the four complete addresses expected from them. Whole texts
    // are compared, so a changed order of the query parameters fails as well as a wrong size.
    struct Row
    {
        const char* prefix;
        PictureQuality quality;
        const char* item;
        const char* library;
        const char* person;
        const char* user;
    };
    const Row rows[] = {
        {"emby", PictureQuality::High,
         "http://e:8096/emby/Items/i1/Images/Primary?maxHeight=720&quality=90&tag=t1",
         "http://e:8096/emby/Items/lib/Images/Primary?maxHeight=720&quality=90&tag=lt",
         "http://e:8096/emby/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt",
         "http://e:8096/emby/Users/u1/Images/Primary?tag=ut"},
        {"emby", PictureQuality::Normal,
         "http://e:8096/emby/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=t1",
         "http://e:8096/emby/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=lt",
         "http://e:8096/emby/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt",
         "http://e:8096/emby/Users/u1/Images/Primary?tag=ut"},
        {"emby", PictureQuality::Low,
         "http://e:8096/emby/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag=t1",
         "http://e:8096/emby/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag=lt",
         "http://e:8096/emby/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt",
         "http://e:8096/emby/Users/u1/Images/Primary?tag=ut"},
        {"", PictureQuality::High, "http://e:8096/Items/i1/Images/Primary?maxHeight=720&quality=90&tag=t1",
         "http://e:8096/Items/lib/Images/Primary?maxHeight=720&quality=90&tag=lt",
         "http://e:8096/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt",
         "http://e:8096/Users/u1/Images/Primary?tag=ut"},
        {"", PictureQuality::Normal,
         "http://e:8096/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=t1",
         "http://e:8096/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=90&tag=lt",
         "http://e:8096/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt",
         "http://e:8096/Users/u1/Images/Primary?tag=ut"},
        {"", PictureQuality::Low,
         "http://e:8096/Items/i1/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag=t1",
         "http://e:8096/Items/lib/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag=lt",
         "http://e:8096/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt",
         "http://e:8096/Users/u1/Images/Primary?tag=ut"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("prefix \"") + row.prefix + "\", quality " +
                     rawValue(row.quality).toStdString());
        // This has to come before the builds below: an address takes the quality that is set at
        // the moment it is built.
        OtherSettings::shared().setPictureQuality(row.quality);
        const QString prefix = QString::fromUtf8(row.prefix);

        auto item = decodeOrThrow<ORVXEmbyMediaModel>(
            R"({"Id":"i1","ImageTags":{"Primary":"t1","Logo":"l1"},"BackdropImageTags":["b0"],)"
            R"("People":[{"Id":"p1","PrimaryImageTag":"pt"}]})");
        // Building the item also fills the image of its people, so the person checked below needs
        // no call of its own.
        item.buildImageWithUrl("http://e:8096", prefix);
        EXPECT_EQ(item.image->primary, row.item);
        EXPECT_EQ(item.actors->at(0).image->primary, row.person);

        auto library = decodeOrThrow<ORVXEmbyAlbumModel>(R"({"Id":"lib","ImageTags":{"Primary":"lt"}})");
        // The server address ends with "/" here and not for the item, yet both must give a single
        // "/" before the next segment.
        library.buildImageWithUrl("http://e:8096/", prefix);
        EXPECT_EQ(library.image->primary, row.library);
        // The common record shows the library's primary picture as its backdrop, although the
        // library's own image has no backdrop, as checked further down.
        EXPECT_EQ(library.model().backdrop, row.library);

        auto user = decodeOrThrow<ORVXEmbyUserEntityModel>(R"({"Id":"u1","PrimaryImageTag":"ut"})");
        user.buildImageWithUrl("http://e:8096", prefix);
        EXPECT_EQ(user.image->primary, row.user);

        // The other images of an item take the same base, prefix and query, each with its
        // own tag; libraries and persons have none but their picture.
        const QString query = QString::fromUtf8(row.item).section(QLatin1Char('?'), 1).section("&tag=", 0, 0);
        // Cutting the person's address at "/p1/" leaves the base up to "/Items", so the slash is
        // added again. The query above is likewise cut from the item's row,
        // "maxHeight=720&quality=90" for the high quality.
        const QString items = QString::fromUtf8(row.person).section("/p1/", 0, 0) + "/";
        EXPECT_EQ(item.image->backdrop, items + "i1/Images/Backdrop?" + query + "&tag=b0");
        EXPECT_EQ(item.image->logo, items + "i1/Images/Logo?" + query + "&tag=l1");
        EXPECT_EQ(library.image->backdrop, std::nullopt);
        EXPECT_EQ(library.image->logo, std::nullopt);
        EXPECT_EQ(item.actors->at(0).image->logo, std::nullopt);
    }
}

// A picture the answer says does not exist gets no address: the card shows its placeholder
// instead of a request that fails. A user picture does not double the "/" of the address.
TEST(ServerImageAddress, NoAddressWithoutATag)
{
    OtherSettings::shared().setPictureQuality(PictureQuality::High);
    const struct
    {
        // Three ways to have no tag: the key is missing, its object or list is empty, or the tag
        // itself is null. They must all end in the same result.
        const char* what;
        const char* json;
    } items[] = {
        {"no image tags", R"({"Id":"i1"})"},
        {"empty image tags", R"({"Id":"i1","ImageTags":{},"BackdropImageTags":[]})"},
        {"null tags", R"({"Id":"i1","ImageTags":{"Primary":null,"Logo":null}})"},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.what);
        auto item = decodeOrThrow<ORVXEmbyMediaModel>(c.json);
        item.buildImageWithUrl("http://e:8096", "emby");
        EXPECT_EQ(item.image->primary, std::nullopt);
        EXPECT_EQ(item.image->backdrop, std::nullopt);
        EXPECT_EQ(item.image->logo, std::nullopt);
        EXPECT_EQ(item.image->thumb, std::nullopt);
        // The list is present but empty, whereas the single addresses above are nullopt. A missing
        // list would fail this comparison.
        EXPECT_EQ(item.image->backdrops, QStringList());
    }

    auto person = decodeOrThrow<ORVXEmbyActorModel>(R"({"Id":"p1","Name":"Ann"})");
    // A person can also be built outside an item. Its image record is then there even without a
    // tag, and only the address in it is missing.
    person.buildImageWithUrl(QStringLiteral("http://e:8096"), "emby");
    EXPECT_EQ(person.image->primary, std::nullopt);

    auto library = decodeOrThrow<ORVXEmbyAlbumModel>(R"({"Id":"lib","ImageTags":{}})");
    library.buildImageWithUrl("http://e:8096", "emby");
    // The backdrop of the common record comes from the library's primary picture, so without that
    // tag it is missing too.
    EXPECT_EQ(library.model().backdrop, std::nullopt);

    auto user = decodeOrThrow<ORVXEmbyUserEntityModel>(R"({"Id":"u1"})");
    user.buildImageWithUrl("http://e:8096/", "emby");
    EXPECT_EQ(user.image->primary, std::nullopt);
    // The same record is built again after the tag is set, which shows that the earlier empty
    // result is not kept.
    user.primaryImageTag = QStringLiteral("ut");
    user.buildImageWithUrl("http://e:8096/", "emby");
    EXPECT_EQ(user.image->primary, "http://e:8096/emby/Users/u1/Images/Primary?tag=ut");
}

// A typed address may already end with Emby's "/emby", or hold a reverse proxy's path: every
// builder goes below the same base, which ends with "/emby" exactly once for Emby. A user
// picture of a current Jellyfin server names the user in the query.
TEST(ServerImageAddress, TypedPathsAreTheBase)
{
    OtherSettings::shared().setPictureQuality(PictureQuality::High);
    const struct
    {
        // The address as entered, the server kind's prefix, and the base expected from both, which
        // has no "/" at its end.
        const char* typed;
        const char* prefix;
        const char* base;
    } rows[] = {
        {"http://h:8096", "emby", "http://h:8096/emby"},
        {"http://h:8096/", "emby", "http://h:8096/emby"},
        {"http://h:8096/emby", "emby", "http://h:8096/emby"},
        {"http://h:8096/EMBY/", "emby", "http://h:8096/EMBY"},
        {"https://h/media", "emby", "https://h/media/emby"},
        {"https://h/media/emby", "emby", "https://h/media/emby"},
        {"http://emby", "emby", "http://emby/emby"},
        {"http://h/media/xemby", "emby", "http://h/media/xemby/emby"},
        {"http://h:8096", "", "http://h:8096"},
        {"http://h:8096/", "", "http://h:8096"},
        {"http://h:8096/emby", "", "http://h:8096/emby"},
        {"https://h/media/", "", "https://h/media"},
    };
    // The prefix is matched as a whole path segment without regard to case: "/EMBY/" counts and
    // keeps its spelling, while "/media/xemby" still gets "/emby" added. A host named "emby" is
    // not a path, so it gets the segment as well. With an empty prefix a typed "/emby" simply
    // stays.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " with \"" + row.prefix + "\"");
        const QString base = QString::fromUtf8(row.base);
        // The base is checked by itself first, so a failure here tells a wrong base from a wrong
        // builder below.
        EXPECT_EQ(serverimage::root(row.typed, row.prefix), base);

        auto item = decodeOrThrow<ORVXEmbyMediaModel>(
            R"({"Id":"i1","ImageTags":{"Primary":"t1"},"People":[{"Id":"p1","PrimaryImageTag":"pt"}]})");
        item.buildImageWithUrl(row.typed, row.prefix);
        EXPECT_EQ(item.image->primary, base + "/Items/i1/Images/Primary?maxHeight=720&quality=90&tag=t1");
        EXPECT_EQ(item.actors->at(0).image->primary,
                  base + "/Items/p1/Images/Primary?maxWidth=300&quality=90&tag=pt");

        auto library = decodeOrThrow<ORVXEmbyAlbumModel>(R"({"Id":"lib","ImageTags":{"Primary":"lt"}})");
        library.buildImageWithUrl(row.typed, row.prefix);
        EXPECT_EQ(library.image->primary, base + "/Items/lib/Images/Primary?maxHeight=720&quality=90&tag=lt");

        auto user = decodeOrThrow<ORVXEmbyUserEntityModel>(R"({"Id":"u1","PrimaryImageTag":"ut"})");
        user.buildImageWithUrl(row.typed, row.prefix);
        EXPECT_EQ(user.image->primary, base + "/Users/u1/Images/Primary?tag=ut");
        // Building again replaces the address. With this route the user id moves from the path to
        // the query, and the tag follows it as a second parameter.
        user.buildImageWithUrl(row.typed, row.prefix, ORVXEmbyUserEntityModel::PictureRoute::userImage);
        EXPECT_EQ(user.image->primary, base + "/UserImage?userId=u1&tag=ut");
    }
}

// Ids and tags are checked several characters at a time: each character, at each place of a
// group and after it, must pass unchanged exactly when it may stand in a path segment or query
// value (letters, digits, "-._~") and be escaped otherwise.
TEST(ServerImageAddress, OnlyUnreservedCharactersPassUnescaped)
{
    // The expected set is spelled out in ASCII ranges. A general letter test would not do, since
    // it also accepts letters such as U+0130 that must be escaped.
    const auto unreserved = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'.' || c == u'_' || c == u'~';
    };
    std::vector<char16_t> characters;
    // Going past ASCII matters because a check of the low byte alone would pass 0x0161, whose low
    // byte is that of "a".
    for (char16_t c = 0; c < 0x200; ++c)
        characters.push_back(c);
    // 0x8030 has the low byte of "0" and its highest bit set, and 0xD83C is half of a surrogate
    // pair standing alone.
    for (const char16_t c : {0x2019, 0x3000, 0xD83C, 0xFFFF, 0x8030, 0x0130})
        characters.push_back(c);
    for (const char16_t c : characters) {
        // Some lengths are multiples of four and others leave a remainder, so the character under
        // test falls both inside full groups and into the rest after them.
        for (const qsizetype length : {1, 3, 4, 5, 8, 9, 16, 19}) {
            for (qsizetype at = 0; at < length; ++at) {
                // The filler "a" passes unchanged, so the one replaced character alone decides the
                // result.
                QString value(length, QLatin1Char('a'));
                value[at] = QChar(c);
                SCOPED_TRACE(testing::Message()
                             << "character " << int(c) << " at " << at << " of " << length);
                // An unchanged text means that nothing was escaped. What the escaped form looks
                // like is not checked here.
                EXPECT_EQ(serverimage::component(value) == value, unreserved(c));
                // Component must agree with component() for the same input. Its view is compared
                // within this expression, while the temporary object still exists.
                EXPECT_EQ(serverimage::Component(value).view() == value, unreserved(c));
            }
        }
    }
}
