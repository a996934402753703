// Every stored JSON form read from its golden file and written back byte for byte, and the
// records made fresh writing exactly their golden form.

#include "ModelJsonSupport.h"

#include "core/registry/JsonText.h"
#include "model/AppBackupData.h"
#include "model/ORVXAlbumMediaModel.h"
#include "model/ORVXAlbumModel.h"
#include "model/ORVXDataSourceModelV2.h"
#include "model/ORVXEndpointModel.h"
#include "model/ORVXMediaModel.h"
#include "model/ORVXSiteModel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

// Goes through decodeOrThrow, so text that cannot be read shows up as an exception in the caller
// and not as a puzzling text difference.
template <typename T>
std::string roundTrip(const std::string& text)
{
    return encode(decodeOrThrow<T>(text));
}

// Lists are decoded to an optional instead of throwing. An unreadable list becomes the word
// "unreadable", which equals no golden list, so the comparison fails without an empty optional
// being dereferenced.
template <typename T>
std::string roundTripList(const std::string& text)
{
    const auto list = decodeList<T>(text);
    return list ? encodeList(*list) : std::string("unreadable");
}

struct GoldenCase
{
    const char* fixture;
    // Holding the function by its text-to-text signature lets records of unrelated types and both
    // helpers above share one table.
    std::function<std::string(const std::string&)> roundTrip;
};

} // namespace

TEST(GoldenJson, EveryStoredFormSurvivesAReadAndWriteByteForByte)
{
    const GoldenCase cases[] = {
        {"media-fresh.json", roundTrip<ORVXMediaModel>},
        {"media-episode.json", roundTrip<ORVXMediaModel>},
        {"home-recommendation.json", roundTripList<ORVXMediaModel>},
        {"albums.json", roundTripList<ORVXAlbumModel>},
        {"user-data-fresh.json", roundTrip<ORVXMediaUserData>},
        {"endpoint-fresh.json", roundTrip<ORVXEndpointModel>},
        {"session.json", roundTrip<ORVXSiteModel>},
        {"album-section.json", roundTrip<ORVXAlbumMediaModel>},
        {"data-source-fresh.json", roundTrip<ORVXDataSourceModelV2>},
        {"data-source.json", roundTrip<ORVXDataSourceModelV2>},
        {"backup.json", roundTrip<AppBackupData>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string golden = modelFixture(c.fixture);
        // An empty golden text would match the initially empty result even if the round trip
        // threw, so the whole test stops here instead of passing by accident.
        ASSERT_FALSE(golden.empty());
        std::string written;
        // An exception is recorded against this fixture and the loop goes on. The result then
        // stays empty, so the comparison below reports the case as well.
        EXPECT_NO_THROW(written = c.roundTrip(golden));
        EXPECT_EQ(written, golden);
    }
}

TEST(GoldenJson, FreshRecordsWriteTheirGoldenForm)
{
    // A fresh media item is not written as an empty object, because its communityRating starts at
    // 0 and is therefore present.
    EXPECT_EQ(encode(ORVXMediaModel{}), modelFixture("media-fresh.json"));
    EXPECT_EQ(encode(ORVXMediaUserData{}), modelFixture("user-data-fresh.json"));
    EXPECT_EQ(encode(ORVXEndpointModel{}), modelFixture("endpoint-fresh.json"));
    EXPECT_EQ(encode(ORVXDataSourceModelV2{}), modelFixture("data-source-fresh.json"));

    // Optional members that hold nothing are left out, so records made only of those become {}.
    // Members that always have a value stay, such as a section's type as 0, a backup's sites as an
    // empty array and a site backup's type as empty text. The last row clears all eight members of
    // the snapshot by hand, which a default-constructed one does not do.
    const std::pair<std::string, std::string> others[] = {
        {encode(ORVXImageModel{}), "{}"},
        {encode(ORVXActorModel{}), "{}"},
        {encode(ORVXAlbumModel{}), "{}"},
        {encode(ORVXSiteUserModel{}), "{}"},
        {encode(ORVXSiteModel{}), "{}"},
        {encode(ORVXAlbumMediaModel{}), R"({"type":0})"},
        {encode(SiteBackupData{}), R"({"type":""})"},
        {encode(AppBackupData{}), R"({"sites":[]})"},
        {encode(ORVXDataSourceModelV2{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt}),
         "{}"},
    };
    for (const auto& [written, expected] : others)
        EXPECT_EQ(written, expected);
}

TEST(GoldenJson, TheEpisodeFixtureReadsIntoTheExpectedFields)
{
    const auto media = decodeOrThrow<ORVXMediaModel>(modelFixture("media-episode.json"));
    EXPECT_EQ(media.title, QStringLiteral("第一集：归途"));
    EXPECT_EQ(media.getIndexNumber(), 1);
    EXPECT_TRUE(media.isEpisode());
    EXPECT_EQ(media.layoutType, ORVXMediaLayoutType::episodeDetail);
    ASSERT_TRUE(media.userData);
    EXPECT_TRUE(media.userData->isFavorite);
    EXPECT_EQ(media.userData->PlaybackPositionTicks(), 1325);
    // The fallback of -1 differs from the expected number, so an absent value fails the check
    // instead of being read from an empty optional.
    EXPECT_DOUBLE_EQ(media.userData->playedPercentage.value_or(-1), 0.4217);
    ASSERT_TRUE(media.actors);
    ASSERT_EQ(media.actors->size(), 2);
    ASSERT_TRUE(media.actors->at(0).image);
    EXPECT_FALSE(media.actors->at(1).image);
    // The rating is kept in single precision, where 7.3 has no exact form, so the comparison
    // allows for rounding.
    EXPECT_FLOAT_EQ(media.communityRating.value_or(-1), 7.3f);
    ASSERT_TRUE(media.ratings);
    EXPECT_FLOAT_EQ(media.ratings->value(QStringLiteral("metascore")), 71.0f);
    EXPECT_EQ(media.providerIds->value(QStringLiteral("Tvdb")), QStringLiteral("70101"));

    const auto backup = decodeOrThrow<AppBackupData>(modelFixture("backup.json"));
    // Guards the three indexed accesses that follow.
    ASSERT_EQ(backup.sites.size(), 3);
    EXPECT_EQ(backup.sites[0].type, QStringLiteral("emby"));
    EXPECT_EQ(backup.sites[1].remark, QStringLiteral("Cabin"));
    EXPECT_FALSE(backup.sites[1].endpoints);
    // QString equality treats null and empty text as equal, so this holds for either.
    EXPECT_EQ(backup.sites[2].type, QString());
    EXPECT_FALSE(backup.sites[2].user);
}

TEST(GoldenJson, TheJsonLibrarysOwnConversionsUseTheRecordForms)
{
    const auto episode = decodeOrThrow<ORVXMediaModel>(modelFixture("media-episode.json"));
    // The assignment relies on the library finding the record's own conversion. The dump must
    // match the golden text, so both the member order and the left-out members have to come
    // through this path too.
    const OrderedJson json = episode;
    EXPECT_EQ(json.dump(), modelFixture("media-episode.json"));
    EXPECT_EQ(json.get<ORVXMediaModel>().title, episode.title);
    // User data without isFavorite is unreadable, and this path must report that with the
    // library's own exception type.
    EXPECT_THROW(orvane::parseJson<OrderedJson>(R"({"userData":{}})").get<ORVXMediaModel>(),
                 nlohmann::json::exception);

    const OrderedJson session = orvane::parseJson<OrderedJson>(modelFixture("session.json"));
    EXPECT_EQ(OrderedJson(session.get<ORVXSiteModel>()).dump(), modelFixture("session.json"));
    // An enumeration is written as its raw number, not as its name.
    EXPECT_EQ(OrderedJson(ORVXMediaLayoutType::poster).dump(), "1");
}
