/*
 * Decodes recorded server answers and small JSON texts into ORVXEmbyMediaModel, then checks that
 * record, the common ORVXMediaModel made by model(), and the JSON written by encode. Addresses
 * come from buildImageWithUrl, so where a test needs them in the common record the order is
 * decode, build, model(). The picture quality is shared by all tests and read on each build; the
 * fixture class resets it because one test changes it. Further tests feed in wrong, missing and
 * extreme values to pin down what is refused and what reads as a default.
 */
#include "ModelJsonSupport.h"
#include "ServerFixtures.h"

#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Has no "/" at its end, because expectations below append "/emby/Items/" to it directly.
const QString kEmbyServer = QStringLiteral("http://192.168.1.10:8096");
// The query that items get under the quality chosen in SetUp. Persons do not carry it; theirs is
// spelled out where it is expected.
const QString kNormal = QStringLiteral("maxHeight=338&maxWidth=600&quality=90");

// Decodes a page, builds the addresses in each item and then converts it. Building has to come
// before model(), which takes over the addresses the item holds at that moment. An unreadable page
// gives an empty list, so callers assert the size before they index into it.
QList<ORVXMediaModel> convertPage(const char* fixture, const QString& server, const QString& prefix)
{
    auto page = decodePageable<ORVXEmbyMediaModel>(serverFixture(fixture));
    // This cannot be an ASSERT, which returns without a value and so needs a void function. Hence
    // the separate check and return below.
    EXPECT_TRUE(page && page->items) << fixture;
    QList<ORVXMediaModel> converted;
    if (!page || !page->items)
        return converted;
    // The reference is not const because building writes the addresses into the item itself.
    for (ORVXEmbyMediaModel& item : *page->items) {
        item.buildImageWithUrl(server, prefix);
        converted.append(item.model());
    }
    return converted;
}

// Meant for texts that have to decode. Tests that expect a refusal call decode and look for an
// empty result instead.
ORVXEmbyMediaModel item(const char* json)
{
    return decodeOrThrow<ORVXEmbyMediaModel>(json);
}

// The addresses below expect the default picture quality, whatever ran before.
class ServerItemWire : public testing::Test
{
protected:
    void SetUp() override { OtherSettings::shared().setPictureQuality(PictureQuality::Normal); }
};

} // namespace

TEST_F(ServerItemWire, EmbyItemPageDecodesAndConverts)
{
    // Decoded here as well as in convertPage, since the converted list no longer has the total.
    const auto page = decodePageable<ORVXEmbyMediaModel>(serverFixture("emby-items.json"));
    ASSERT_TRUE(page && page->items);
    // The total is not the size of this page: 212 in all against the 5 items received.
    EXPECT_EQ(page->totalCount, 212);
    ASSERT_EQ(page->items->size(), 5);

    const QList<ORVXMediaModel> media = convertPage("emby-items.json", kEmbyServer, "emby");
    ASSERT_EQ(media.size(), 5);
    const QString items = kEmbyServer + "/emby/Items/";
    // A series: everything the server sent that the common record keeps, in common units.
    const QString series =
        QString::fromStdString(encode(media[0])).replace(kEmbyServer, "{server}").replace(kNormal, "{q}");
    // Comparing one text also fixes the order of the fields and which of them are left out. A
    // person without a picture still writes an empty "image" object, a person without a role has
    // no "role" key, and each person's "overview" repeats the name. The server address and the
    // item query were shortened to {server} and {q} above.
    EXPECT_EQ(
        series,
        R"({"id":"1482","title":"The Northern Line","type":"Series",)"
        R"("overview":"A signal engineer on a remote railway finds that the timetable predicts the future.",)"
        R"("duration":"2700","dateCreated":"2023-03-14T19:02:11.0000000Z","airDate":"2019-09-05T00:00:00.0000000Z",)"
        R"("productionYear":"2019","genres":["Drama","Mystery"],)"
        R"("actors":[{"id":"2201","name":"Mara Ellison",)"
        R"("image":{"primary":"{server}/emby/Items/2201/Images/Primary?maxWidth=300&quality=90&tag=c9d1e2f3a4b5c6d7e8f90a1b2c3d4e5f"},)"
        R"("role":"Ada Brandt","overview":"Mara Ellison","type":"Actor"},)"
        R"({"id":"2202","name":"Tomas Reyes","image":{},"role":"Station Master","overview":"Tomas Reyes","type":"Actor"},)"
        R"({"id":"2203","name":"Ines Vogt","image":{},"overview":"Ines Vogt","type":"Director"}],)"
        R"("image":{"primary":"{server}/emby/Items/1482/Images/Primary?{q}&tag=e1a2b3c4d5e6f708",)"
        R"("backdrop":"{server}/emby/Items/1482/Images/Backdrop?{q}&tag=7b6a5c4d3e2f1001",)"
        R"("backdrops":["{server}/emby/Items/1482/Images/Backdrop/0?{q}&tag=7b6a5c4d3e2f1001",)"
        R"("{server}/emby/Items/1482/Images/Backdrop/1?{q}&tag=7b6a5c4d3e2f1002"],)"
        R"("thumb":"{server}/emby/Items/1482/Images/Thumb?{q}&tag=99aa88bb77cc66dd",)"
        R"("logo":"{server}/emby/Items/1482/Images/Logo?{q}&tag=0f1e2d3c4b5a6978"},)"
        R"("userData":{"isFavorite":true,"playbackPositionTicks":0,"unplayedItemCount":14,"playedPercentage":0,)"
        R"("played":false},)"
        R"("providerIds":{"Imdb":"tt9100001","Tmdb":"90101","Tvdb":"360021"},"communityRating":7.9})");
    // The cast row shows the actors, not the director.
    EXPECT_EQ(media[0].cast().size(), 2);

    // An episode in progress: ticks become whole seconds, percent a fraction, the logo is
    // the series' logo, and an empty backdrop list still offers the single backdrop.
    const ORVXMediaModel& episode = media[1];
    EXPECT_EQ(episode.type, "Episode");
    EXPECT_EQ(episode.seriesId, "1482");
    EXPECT_EQ(episode.seriesName, "The Northern Line");
    EXPECT_EQ(episode.seasonId, "1490");
    EXPECT_EQ(episode.seasonName, "Season 1");
    // The item's own number is the episode and the parent's number is the season.
    EXPECT_EQ(episode.indexNumber, 2);
    EXPECT_EQ(episode.parentIndexNumber, 1);
    EXPECT_EQ(episode.communityRating, 8.0f);
    ASSERT_TRUE(episode.userData);
    EXPECT_EQ(episode.userData->playbackPositionTicks, 1234);
    // Dividing a percentage by 100 need not hit 0.436 to the last bit, hence the comparison with a
    // tolerance. The fractions 0.5 and 0.125 below are exact in binary and are compared directly.
    EXPECT_DOUBLE_EQ(*episode.userData->playedPercentage, 0.436);
    EXPECT_FALSE(episode.userData->unplayedItemCount);
    // An empty list of people stays an empty list. The next item has no list at all, and the two
    // cases must not be merged.
    EXPECT_EQ(episode.actors, QList<ORVXActorModel>());
    ASSERT_TRUE(episode.image);
    EXPECT_EQ(episode.image->primary, items + "1517/Images/Primary?" + kNormal + "&tag=4411aa22bb33cc44");
    // No logo tag of its own or its parent's: no logo address. Its backdrop is the series'.
    EXPECT_FALSE(episode.image->logo);
    // The path has to name the owner of the picture, so it holds the series' id 1482 and not the
    // episode's 1517.
    EXPECT_EQ(episode.image->backdrops,
              QStringList{items + "1482/Images/Backdrop/0?" + kNormal + "&tag=7b6a5c4d3e2f1001"});
    EXPECT_FALSE(episode.image->thumb);

    // An empty "ImageTags" object and no parent picture: no address, the card's placeholder.
    EXPECT_FALSE(media[2].image->primary);
    EXPECT_FALSE(media[2].actors);

    const ORVXMediaModel& film = media[3];
    // Accented letters in the title and in a name show that the bytes of the answer are read as
    // UTF-8.
    EXPECT_EQ(film.title, QStringLiteral("Lumière d'hiver"));
    EXPECT_EQ(film.actors->at(0).name, QStringLiteral("Élodie Marchand"));
    EXPECT_EQ(film.userData->isFavorite, false);

    // No production year, a position just short of ten seconds, half played.
    const ORVXMediaModel& freight = media[4];
    EXPECT_FALSE(freight.productionYear);
    EXPECT_EQ(freight.overview, "");
    EXPECT_EQ(freight.userData->playbackPositionTicks, 9);
    EXPECT_EQ(freight.userData->playedPercentage, 0.5);
    EXPECT_FALSE(freight.communityRating);
    EXPECT_FALSE(freight.genres);
}

TEST_F(ServerItemWire, JellyfinAddressesHaveNoEmbySegment)
{
    // The address has a path and a closing "/", and no "emby" in it anywhere, so the search for
    // that word below can only hit something the builder added.
    const QString server = QStringLiteral("https://media.example.net/jf/");
    const QList<ORVXMediaModel> media = convertPage("jellyfin-items.json", server, "");
    ASSERT_EQ(media.size(), 3);

    QStringList addresses;
    // Collects just the addresses that exist, since a missing picture is normal in these answers.
    const auto add = [&addresses](const std::optional<QString>& address) {
        if (address)
            addresses << *address;
    };
    for (const ORVXMediaModel& item : media) {
        add(item.image->primary);
        add(item.image->backdrop);
        add(item.image->logo);
        // Dereferenced without a check, so each converted item must have a list, if only an empty
        // one.
        addresses << *item.image->backdrops;
        // value_or returns a list of its own, which the range-for keeps alive until the loop ends.
        // Items without people add nothing.
        for (const ORVXActorModel& person : item.actors.value_or(QList<ORVXActorModel>()))
            add(person.image->primary);
    }
    // Without a minimum, the checks in the loop below would pass on an empty list.
    EXPECT_GE(addresses.size(), 12);
    for (const QString& address : addresses) {
        EXPECT_TRUE(address.startsWith("https://media.example.net/jf/Items/")) << address.toStdString();
        EXPECT_FALSE(address.contains("emby")) << address.toStdString();
    }

    const QString film = "https://media.example.net/jf/Items/d4f6b8d0f2a4c6e8b0d2f4a6c8e0b2d4/Images/";
    // The number after "Backdrop/" is the position of the tag in the item's list, counted from 0.
    EXPECT_EQ(media[2].image->backdrops,
              QStringList({film + "Backdrop/0?" + kNormal + "&tag=2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b",
                           film + "Backdrop/1?" + kNormal + "&tag=3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c",
                           film + "Backdrop/2?" + kNormal + "&tag=4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d"}));
    // A missing address becomes an empty text, which fails the check below instead of reading an
    // empty optional.
    const QString person = media[2].actors->at(0).image->primary.value_or("");
    EXPECT_TRUE(
        person.startsWith("https://media.example.net/jf/Items/2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f/Images/"
                          "Primary?maxWidth=300&quality=90&tag="))
        << person.toStdString();
    // The parent names its logo but gives no tag: no address.
    EXPECT_FALSE(media[1].image->logo);
    EXPECT_EQ(media[1].userData->playbackPositionTicks, 331);
    EXPECT_EQ(media[1].userData->playedPercentage, 0.125);
    EXPECT_EQ(media[0].userData->unplayedItemCount, 11);
}

TEST_F(ServerItemWire, LatestArraysDecode)
{
    // These answers are bare arrays without a total, so they go through decodeArray and not
    // decodePageable.
    const auto emby = decodeArray<ORVXEmbyMediaModel>(serverFixture("emby-latest.json"));
    ASSERT_TRUE(emby);
    ASSERT_EQ(emby->size(), 2);
    EXPECT_EQ(emby->at(0).mediaType(), ORVXMediaType::episode);
    // Made up of the season number, the episode number and the item's name.
    EXPECT_EQ(emby->at(0).episodeName(), "S3:E8 - Signal Failure");
    EXPECT_EQ(emby->at(1).mediaType(), ORVXMediaType::movie);

    const auto jellyfin = decodeArray<ORVXEmbyMediaModel>(serverFixture("jellyfin-latest.json"));
    ASSERT_TRUE(jellyfin);
    ASSERT_EQ(jellyfin->size(), 2);
    EXPECT_EQ(jellyfin->at(0).mediaType(), ORVXMediaType::series);
    EXPECT_EQ(jellyfin->at(1).userData->isFavorite, true);

    // A page is not a bare array, nor the other way round.
    EXPECT_FALSE(decodeArray<ORVXEmbyMediaModel>(serverFixture("emby-items.json")));
    EXPECT_FALSE(decodePageable<ORVXEmbyMediaModel>(serverFixture("emby-latest.json")));
}

TEST_F(ServerItemWire, OneWrongValueMakesTheItemAndItsPageUnreadable)
{
    // Each text holds a single value of the wrong kind, some of them nested. The user data rows
    // give both booleans so that nothing but the intended value can be the cause. A null inside a
    // list is refused, although a null in place of a whole field reads as absent.
    const char* const items[] = {
        R"("not an object")",
        R"({"Id":1482})",
        R"({"ProductionYear":2019.5})",
        R"({"IndexNumber":"3"})",
        R"({"CommunityRating":"8"})",
        R"({"Genres":["Drama",7]})",
        R"({"Genres":"Drama"})",
        R"({"People":[{"Name":"A"},{"Name":2}]})",
        R"({"People":[{"image":{"backdrops":"x"}}]})",
        R"({"UserData":{"IsFavorite":"true","Played":false}})",
        R"({"UserData":{"IsFavorite":false,"Played":false,"PlaybackPositionTicks":0.5}})",
        R"({"UserData":{"IsFavorite":false,"Played":false,"PlayedPercentage":"50"}})",
        R"({"UserData":[]})",
        R"({"ImageTags":{"Primary":5}})",
        R"({"ImageTags":["a"]})",
        R"({"BackdropImageTags":[null]})",
        R"({"ProviderIds":{"Tmdb":90101}})",
        R"({"Image":{"primary":1}})",
    };
    for (const char* bad : items) {
        SCOPED_TRACE(bad);
        // Decoding is all or nothing: a wrong value deep inside, such as one person's name, leaves
        // no partly filled item.
        EXPECT_FALSE(decode<ORVXEmbyMediaModel>(bad));
        // The first item is valid and the total matches, so only the bad neighbour can make the
        // page unreadable.
        const std::string page = std::string(R"({"Items":[{"Id":"1"},)") + bad + R"(],"TotalRecordCount":2})";
        EXPECT_FALSE(decodePageable<ORVXEmbyMediaModel>(QByteArray::fromStdString(page)));
    }
}

TEST_F(ServerItemWire, AbsentNullAndWholeValuesRead)
{
    // Reading assigns every coded field: no numbers means nothing, where a new record has -1.
    const ORVXEmbyMediaModel empty = item("{}");
    EXPECT_FALSE(empty.ID);
    EXPECT_FALSE(empty.productionYear);
    EXPECT_FALSE(empty.parentIndexNumber);
    EXPECT_FALSE(empty.indexNumber);
    EXPECT_FALSE(empty.userData);
    EXPECT_FALSE(empty.isSelected);
    // The layout type reads as a plain default here, not as nothing like the fields above.
    EXPECT_EQ(empty.layoutType, ORVXMediaType::other);
    // The getters hide the difference between a missing number and the -1 of a new record: both
    // give -1. Code that needs to tell them apart has to look at the field.
    EXPECT_EQ(empty.getIndexNumber(), -1);
    EXPECT_EQ(empty.getProductionYear(), -1);
    EXPECT_EQ(empty.id(), "");
    const ORVXEmbyMediaModel fresh;
    EXPECT_EQ(fresh.indexNumber, -1);
    EXPECT_EQ(fresh.getProductionYear(), -1);

    // Null counts as absent. For the list of people this only checks that null does not spoil the
    // decoding.
    EXPECT_FALSE(item(R"({"Name":null,"People":null})").name);
    EXPECT_EQ(item(R"({"CommunityRating":8})").communityRating, 8.0f);
    // A number written as 3.0 is whole and is accepted, while 2019.5 is refused in the test above.
    EXPECT_EQ(item(R"({"IndexNumber":3.0})").indexNumber, 3);
    const auto tags = item(R"({"ImageTags":{"Logo":"0f1e"}})").imageTag;
    ASSERT_TRUE(tags);
    // One tag in the object does not call for the others: the logo is given and the primary stays
    // empty.
    EXPECT_FALSE(tags->primary);
}

TEST_F(ServerItemWire, MissingUserDataBooleansReadAsFalse)
{
    // Servers leave them out now and then; one such item must not cost the whole page.
    struct Row
    {
        const char* userData;
        bool isFavorite;
        bool played;
    };
    // Either boolean missing alone, both missing, and both null. A value that is given must
    // survive next to one that is not.
    const Row rows[] = {
        {R"({"PlaybackPositionTicks":0,"Played":true})", false, true},
        {R"({"PlaybackPositionTicks":0,"IsFavorite":true})", true, false},
        {R"({})", false, false},
        {R"({"IsFavorite":null,"Played":null})", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.userData);
        // The first item has both booleans true, so a value carried over from it into the second
        // item would show. The page also has no total and must still be readable.
        const std::string page =
            std::string(R"({"Items":[{"Id":"1","UserData":{"IsFavorite":true,"Played":true}},)") +
            R"({"Id":"2","UserData":)" + row.userData + "}]}";
        const auto read = decodePageable<ORVXEmbyMediaModel>(QByteArray::fromStdString(page));
        ASSERT_TRUE(read && read->items);
        ASSERT_EQ(read->items->size(), 2);
        const ORVXEmbyUserData& userData = *read->items->at(1).userData;
        EXPECT_EQ(userData.isFavorite, row.isFavorite);
        EXPECT_EQ(userData.played, row.played);
        // The default has to reach the common record as well.
        EXPECT_EQ(read->items->at(1).model().userData->isFavorite, row.isFavorite);
    }

    // The written form still carries both, and the numbers stay nothing when absent.
    const auto only = decodeOrThrow<ORVXEmbyUserData>(R"({"IsFavorite":true,"Played":false})");
    EXPECT_FALSE(only.unplayedItemCount);
    EXPECT_FALSE(only.playbackPositionTicks);
    EXPECT_FALSE(only.playedPercentage);
    EXPECT_FALSE(only.playCount);
    // The method reads a missing count as 0, while the field of nearly the same name stays empty.
    EXPECT_EQ(only.UnplayedItemCount(), 0);
    // Missing numbers are left out of the text, but the two booleans are written even when false.
    // Reading "{}" and writing it again therefore adds two keys, as the next check shows.
    EXPECT_EQ(encode(only), R"({"IsFavorite":true,"Played":false})");
    EXPECT_EQ(encode(decodeOrThrow<ORVXEmbyUserData>("{}")), R"({"IsFavorite":false,"Played":false})");
}

TEST_F(ServerItemWire, WritesServerKeysInFieldOrder)
{
    // A new record holds zeros and writes them, unlike a decoded one, whose missing numbers are
    // empty and are not written.
    EXPECT_EQ(encode(ORVXEmbyUserData{}), R"({"UnplayedItemCount":0,"PlaybackPositionTicks":0,"PlayCount":0,)"
                                          R"("IsFavorite":false,"Played":false,"PlayedPercentage":0})");
    // A new item is not written as an empty object, because its three numbers start at -1 and not
    // at nothing.
    EXPECT_EQ(encode(ORVXEmbyMediaModel{}),
              R"({"ProductionYear":-1,"ParentIndexNumber":-1,"IndexNumber":-1})");
    EXPECT_EQ(encode(decodeOrThrow<ORVXEmbyUserData>(serverFixture("user-data.json").toStdString())),
              R"({"PlaybackPositionTicks":0,"PlayCount":3,"IsFavorite":true,"Played":true})");

    // Every field of a built item, written and read back, writes the same text again.
    auto page = decodePageable<ORVXEmbyMediaModel>(serverFixture("jellyfin-items.json"));
    ASSERT_TRUE(page && page->items);
    for (ORVXEmbyMediaModel& media : *page->items) {
        // Built before writing, so that the addresses take part in the round trip too.
        media.buildImageWithUrl(kEmbyServer, "");
        const std::string written = encode(media);
        // The two texts are compared and not the records, so a field that is written but not read
        // back would show as a difference.
        EXPECT_EQ(encode(decodeOrThrow<ORVXEmbyMediaModel>(written)), written);
    }
    const std::string written = encode(page->items->at(0));
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(written.rfind(R"({"Id":"a1f3c5e7b9d1f3a5c7e9b1d3f5a7c9e1","Name":"Harbour Lights",)", 0), 0u);
    // The built addresses go under a lower-case "image" key, beside the server's own keys, which
    // begin with a capital letter.
    EXPECT_NE(written.find(R"("People":[{"Id":"0c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f",)"
                           R"("PrimaryImageTag":"5d4c3b2a19f8e7d6c5b4a39281706f5e","Name":"Nora Lindqvist",)"
                           R"("Role":"Elin","Type":"Actor","image":{"primary":)"),
              std::string::npos);
    EXPECT_NE(written.find(R"("ImageTags":{"Primary":"3e9a0c4f7b1d2e5a8c6b9d0f1e2a3b4c")"),
              std::string::npos);
    EXPECT_NE(written.find(R"("ProviderIds":{"Imdb":"tt1177001","Tmdb":"77001","Tvdb":"380500"},)"
                           R"("CommunityRating":8.2,)"),
              std::string::npos);
}

TEST_F(ServerItemWire, ImageBaseFollowsTheServerKind)
{
    struct Row
    {
        const char* url;
        const char* prefix;
        const char* primary;
    };
    // An empty server address is no error: it gives a bare path that begins with "/", with or
    // without the prefix.
    const Row rows[] = {
        {"http://h:8096", "emby", "http://h:8096/emby/Items/7/Images/Primary?"},
        {"http://h:8096/", "emby", "http://h:8096/emby/Items/7/Images/Primary?"},
        {"http://h:8096", "", "http://h:8096/Items/7/Images/Primary?"},
        {"http://h:8096/", "", "http://h:8096/Items/7/Images/Primary?"},
        {"http://h:8096/base/", "", "http://h:8096/base/Items/7/Images/Primary?"},
        {"", "", "/Items/7/Images/Primary?"},
        {"", "emby", "/emby/Items/7/Images/Primary?"},
    };
    for (const Row& row : rows) {
        ORVXEmbyMediaModel media =
            item(R"({"Id":"7","ImageTags":{"Primary":"t"},"People":[{"Id":"p","PrimaryImageTag":"pt"}]})");
        media.buildImageWithUrl(row.url, row.prefix);
        // Each row stops at the "?", so the query and the tag are added when comparing. The
        // person's address is derived from the same text by swapping the id 7 for p, on a copy
        // because replace changes the text in place.
        const QString primary = QString::fromUtf8(row.primary);
        EXPECT_EQ(media.image->primary, primary + kNormal + "&tag=t") << row.url << " " << row.prefix;
        // Persons share the item's base and prefix.
        EXPECT_EQ(media.actors->at(0).image->primary,
                  QString(primary).replace("/7/Images/Primary?", "/p/Images/Primary?") +
                      "maxWidth=300&quality=90&tag=pt")
            << row.url << " " << row.prefix;
    }
}

TEST_F(ServerItemWire, KindDecidesLogoAndBackdropImage)
{
    // The logo owner is the id expected in the logo's address: s1 for the series, i1 for the item
    // itself.
    struct Row
    {
        const char* type;
        ORVXMediaType kind;
        const char* logoOwner;
        bool backdropIsPrimary;
    };
    // Type names are matched exactly, so "episode" in lower case is of the kind "other" and is
    // treated like any item that is not an episode. "Season" has no kind of its own here and ends
    // up there as well.
    const Row rows[] = {
        {"Episode", ORVXMediaType::episode, "s1", true},        {"Season", ORVXMediaType::other, "i1", false},
        {"Series", ORVXMediaType::series, "i1", false},         {"Movie", ORVXMediaType::movie, "i1", false},
        {"MusicAlbum", ORVXMediaType::musicAlbum, "i1", false}, {"Audio", ORVXMediaType::audio, "i1", false},
        {"episode", ORVXMediaType::other, "i1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ORVXEmbyMediaModel media;
        media.ID = "i1";
        media.seriesId = "s1";
        media.type = QString::fromUtf8(row.type);
        // An episode has no logo of its own: its series lends it.
        media.imageTag = ORVXEmbyImageTag{
            .primary = "t", .logo = row.backdropIsPrimary ? std::nullopt : std::optional<QString>("l")};
        // Every row gets a parent logo, so an expected i1 shows that the item's own logo wins over
        // the parent's.
        media.parentLogoItemId = "s1";
        media.parentLogoImageTag = "sl";
        media.backdropImageTags = QStringList{"b"};
        EXPECT_EQ(media.mediaType(), row.kind);
        // Before the addresses are built there is nothing to show, even though the tags are
        // already set.
        EXPECT_FALSE(media.backdropImage());
        media.buildImageWithUrl("http://h", "emby");
        EXPECT_TRUE(media.image->logo->startsWith(QStringLiteral("http://h/emby/Items/") + row.logoOwner +
                                                  "/Images/Logo?"));
        EXPECT_TRUE(media.image->primary->startsWith("http://h/emby/Items/i1/"));
        EXPECT_TRUE(media.image->backdrop->startsWith("http://h/emby/Items/i1/"));
        // An episode shows its primary picture as the backdrop image, although a backdrop address
        // of its own was built. The other kinds show the backdrop.
        EXPECT_EQ(media.backdropImage(),
                  row.backdropIsPrimary ? media.image->primary : media.image->backdrop);
    }
}

TEST_F(ServerItemWire, BuildingRewritesAddressesAndKeepsTheWireRecord)
{
    ORVXEmbyMediaModel media =
        item(R"({"Id":"9","ImageTags":{"Primary":"p"},"BackdropImageTags":["a","b"]})");
    // Old values are put into the single fields and the list, to see that building does not keep
    // them.
    media.image = ORVXMediaImageModel{.primary = "old", .backdrops = QStringList{"old"}, .logo = "old"};
    media.buildImageWithUrl("http://h", "");
    // Two tags give two addresses. Adding to the old list would give three.
    EXPECT_EQ(media.image->backdrops->size(), 2);
    EXPECT_NE(media.image->primary, "old");

    // A new choice of picture quality is used on the next build.
    OtherSettings::shared().setPictureQuality(PictureQuality::High);
    // Addresses already built do not follow the setting. A change of quality shows only once the
    // item is built again.
    media.buildImageWithUrl("http://h", "");
    EXPECT_EQ(media.image->primary, "http://h/Items/9/Images/Primary?maxHeight=720&quality=90&tag=p");

    media.backdropImageTags = QStringList();
    media.buildImageWithUrl("http://h", "");
    // The two addresses from the build before must go when the tags go.
    EXPECT_EQ(media.image->backdrops, QStringList());

    const std::string before = encode(media);
    const ORVXMediaModel first = media.model();
    const ORVXMediaModel second = media.model();
    // Converting must leave the item as it was, so its written form is the same before and after
    // two calls of model().
    EXPECT_EQ(encode(media), before);
    // The images of two conversions compare unequal although nothing changed in between. Such a
    // difference therefore does not mean that the picture is a new one.
    EXPECT_NE(first.image, second.image);
    // No backdrop at all: the common list holds one empty text, which loads nothing.
    EXPECT_FALSE(media.image->backdrop);
    EXPECT_EQ(first.image->backdrops, QStringList{QString()});
}

TEST_F(ServerItemWire, UnitsBecomeCommonUnits)
{
    struct Row
    {
        const char* userData;
        // Whole seconds, at 10,000,000 ticks to the second.
        qint64 seconds;
        double fraction;
        std::optional<qint64> unplayed;
        bool favorite;
    };
    // Ticks are cut towards zero and not rounded: 99999999 is just short of ten seconds and gives
    // 9, and -15000000 gives -1 where rounding down would give -2. The largest 64-bit value must
    // pass without overflow. The last row has no user data at all.
    const Row rows[] = {
        {R"({"PlaybackPositionTicks":99999999})", 9, 0, std::nullopt, false},
        {R"({"PlaybackPositionTicks":100000000})", 10, 0, std::nullopt, false},
        {R"({"PlaybackPositionTicks":-15000000})", -1, 0, std::nullopt, false},
        {R"({"PlaybackPositionTicks":9223372036854775807})", 922337203685, 0, std::nullopt, false},
        {R"({"PlayedPercentage":50})", 0, 0.5, std::nullopt, false},
        {R"({"PlayedPercentage":100,"UnplayedItemCount":0,"IsFavorite":true})", 0, 1.0, 0, true},
        {R"({"UnplayedItemCount":6})", 0, 0, 6, false},
        {nullptr, 0, 0, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.userData ? row.userData : "no user data");
        ORVXEmbyMediaModel media;
        if (row.userData)
            media.userData = decodeOrThrow<ORVXEmbyUserData>(row.userData);
        // Dereferenced in the last row too: an item without user data still converts to a record
        // with zeros and no favourite mark.
        const ORVXMediaUserData common = *media.model().userData;
        EXPECT_EQ(common.playbackPositionTicks, row.seconds);
        // An exact comparison is enough, because 0, 0.5 and 1 have exact binary forms.
        EXPECT_EQ(common.playedPercentage, row.fraction);
        // A count of 0 and a missing count are kept apart: the row with 100 percent gives 0, and
        // rows without a count give nothing.
        EXPECT_EQ(common.unplayedItemCount, row.unplayed);
        EXPECT_EQ(common.isFavorite, row.favorite);
    }
}

TEST_F(ServerItemWire, DisplayTexts)
{
    struct Row
    {
        const char* json;
        const char* datetime;
        const char* shortName;
        const char* episodeName;
    };
    // The end date adds its first four characters as the last year. One that is present but
    // shorter, such as "" or "202", reads as "Now", and without the key the year stands alone. A
    // missing number shows as 0, but an index of -1 makes the episode name fall back to the plain
    // name, while the short form still prints "S0:E-1".
    const Row rows[] = {
        {R"({"ProductionYear":2019,"EndDate":"2022-11-24T00:00:00.0000000Z"})", "2019 - 2022", "S0:E0",
         "S0:E0 - "},
        {R"({"ProductionYear":2019,"EndDate":""})", "2019 - Now", "S0:E0", "S0:E0 - "},
        {R"({"ProductionYear":2019,"EndDate":"202"})", "2019 - Now", "S0:E0", "S0:E0 - "},
        {R"({"ProductionYear":2019})", "2019", "S0:E0", "S0:E0 - "},
        {R"({"Name":"Pilot","ParentIndexNumber":1,"IndexNumber":3})", "", "S1:E3", "S1:E3 - Pilot"},
        {R"({"Name":"Pilot","IndexNumber":-1})", "", "S0:E-1", "Pilot"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const ORVXEmbyMediaModel media = item(row.json);
        EXPECT_EQ(media.datetime(), row.datetime);
        EXPECT_EQ(media.episodeShortName(), row.shortName);
        EXPECT_EQ(media.episodeName(), row.episodeName);
    }
    // A new record still holds its -1s.
    ORVXEmbyMediaModel fresh;
    fresh.name = "Pilot";
    // Both numbers are -1 here, and the name again stands without the "S:E" part.
    EXPECT_EQ(fresh.episodeName(), "Pilot");
    // No year: no year text (not "0" or "-1").
    EXPECT_EQ(fresh.datetime(), "");
}

TEST_F(ServerItemWire, ServerValuesCannotReshapeAnAddress)
{
    // The id holds characters that would start a new path segment, a query and a fragment, and the
    // tags hold ones that would start another parameter or segment.
    ORVXEmbyMediaModel media = item(
        R"({"Id":"../../Users/x?api_key=1#f","ImageTags":{"Primary":"t&x=1"},"BackdropImageTags":["b/c"]})");
    media.buildImageWithUrl("http://h", "emby");
    // "/" becomes %2F, "?" %3F, "=" %3D, "#" %23 and "&" %26. The dots stay as they are, but with
    // its slashes escaped the id remains one path segment, and the tag remains one query value.
    EXPECT_EQ(media.image->primary,
              "http://h/emby/Items/..%2F..%2FUsers%2Fx%3Fapi_key%3D1%23f/Images/Primary?" + kNormal +
                  "&tag=t%26x%3D1");
    // The numbered backdrop addresses must escape the id and the tag in the same way as the
    // primary one.
    EXPECT_EQ(media.image->backdrops->at(0),
              "http://h/emby/Items/..%2F..%2FUsers%2Fx%3Fapi_key%3D1%23f/Images/Backdrop/0?" + kNormal +
                  "&tag=b%2Fc");
}
