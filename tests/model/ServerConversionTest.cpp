// Answers written from each server's item records, converted into the common records: what
// the pages read must be there, and nothing the answer lacks may be invented.

#include "ModelJsonSupport.h"
#include "ServerFixtures.h"

#include "core/registry/JsonText.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>

#include <set>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kQuery = QStringLiteral("maxHeight=338&maxWidth=600&quality=90");

struct Expected
{
    const char* id;
    std::optional<qint64> index;
    std::optional<qint64> season;
    std::optional<QString> duration;
    std::optional<QString> airDate;
    std::optional<QString> year;
    // "owner/kind/tag" of each picture, or nothing.
    std::optional<QString> primary;
    std::optional<QString> backdrop;
    std::optional<QString> logo;
    std::optional<QString> thumb;
    bool played;
};

// "owner/Images/kind?query&tag=tag" below the server's items.
std::optional<QString> picture(const QString& items, const char* owner, const char* kind, const char* tag)
{
    return items + owner + "/Images/" + kind + "?" + kQuery + "&tag=" + tag;
}

// Every picture record is an object of its own, as identity comparisons expect.
void expectPicturesOfTheirOwn(const ORVXMediaModel& item)
{
    const QList<ORVXActorModel> people = item.actors.value_or(QList<ORVXActorModel>());
    std::set<const ORVXImageModel*> pictures{item.image.get()};
    for (const ORVXActorModel& person : people)
        pictures.insert(person.image.get());
    EXPECT_FALSE(pictures.contains(nullptr));
    EXPECT_EQ(pictures.size(), std::size_t(1 + people.size()));
}

class ServerConversion : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { OtherSettings::shared().setPictureQuality(PictureQuality::Normal); }

    // The library answer of the server kind under test.
    std::optional<ORVXEmbyPageable<ORVXEmbyMediaModel>> libraryPage() const
    {
        return decodePageable<ORVXEmbyMediaModel>(
            serverFixture((std::string(GetParam()) + "-library.json").c_str()));
    }
    // The path prefix of the server kind under test.
    QString prefix() const
    {
        return QLatin1String(GetParam()) == "emby" ? serverimage::kEmbyPrefix : QString();
    }
};

INSTANTIATE_TEST_SUITE_P(BothKinds, ServerConversion, testing::Values("emby", "jellyfin"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(ServerConversion, LibraryAnswersConvertWithWhatThePagesRead)
{
    const bool emby = QLatin1String(GetParam()) == QLatin1String("emby");
    const QString server = QStringLiteral("http://h:8096/");
    const QString items = emby ? "http://h:8096/emby/Items/" : "http://h:8096/Items/";
    auto page = decodePageable<ORVXEmbyMediaModel>(
        serverFixture((std::string(GetParam()) + "-library.json").c_str()));
    ASSERT_TRUE(page && page->items);
    QList<ORVXMediaModel> media;
    for (ORVXEmbyMediaModel& item : *page->items) {
        item.buildImageWithUrl(server, emby ? "emby" : "");
        media.append(item.model());
    }

    const Expected expected[] = {
        {"m1", std::nullopt, std::nullopt, "6123", "2019-09-06T00:00:00.0000000Z", "2019",
         picture(items, "m1", "Primary", "mp"), picture(items, "m1", "Backdrop", "mb0"),
         picture(items, "m1", "Logo", "ml"), picture(items, "m1", "Thumb", "mt"), true},
        {"s1", std::nullopt, std::nullopt, "2700", "2020-04-02T00:00:00.0000000Z", "2020",
         picture(items, "s1", "Primary", "sp"), picture(items, "s1", "Backdrop", "sb0"),
         picture(items, "s1", "Logo", "sl"), std::nullopt, false},
        // A season without art of its own shows its series' poster, backdrop and logo.
        {"se1", 1, std::nullopt, std::nullopt, std::nullopt, "2020", picture(items, "s1", "Primary", "sp"),
         picture(items, "s1", "Backdrop", "sb0"), picture(items, "s1", "Logo", "sl"), std::nullopt, false},
        // An episode with its own picture; the rest from the series.
        {"e1", 2, 1, "2701", "2020-04-09T00:00:00.0000000Z", "2020", picture(items, "e1", "Primary", "ep"),
         picture(items, "s1", "Backdrop", "sb0"), picture(items, "s1", "Logo", "sl"),
         picture(items, "s1", "Thumb", "st"), false},
        // An episode without any art, year or date of its own.
        {"e2", 3, 1, std::nullopt, std::nullopt, std::nullopt, picture(items, "s1", "Primary", "sp"),
         picture(items, "s1", "Backdrop", "sb0"), picture(items, "s1", "Logo", "sl"), std::nullopt, false},
        // A special is season 0; its series names no logo tag, so it has no logo.
        {"sp1", 1, 0, std::nullopt, std::nullopt, std::nullopt, picture(items, "sp1", "Primary", "spp"),
         picture(items, "s1", "Backdrop", "sb0"), std::nullopt, std::nullopt, false},
    };
    ASSERT_EQ(media.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const ORVXMediaModel& item = media[qsizetype(i)];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.indexNumber, e.index);
        EXPECT_EQ(item.parentIndexNumber, e.season);
        EXPECT_EQ(item.duration, e.duration);
        EXPECT_EQ(item.airDate, e.airDate);
        EXPECT_EQ(item.productionYear, e.year);
        ASSERT_TRUE(item.image);
        EXPECT_EQ(item.image->primary, e.primary);
        EXPECT_EQ(item.image->backdrop, e.backdrop);
        EXPECT_EQ(item.image->logo, e.logo);
        EXPECT_EQ(item.image->thumb, e.thumb);
        ASSERT_TRUE(item.userData);
        EXPECT_EQ(item.userData->played, e.played);
    }

    // The film: a finished item is played, not unstarted; the critics' score is kept.
    const ORVXMediaModel& film = media[0];
    EXPECT_EQ(film.userData->PlaybackPositionTicks(), 0);
    EXPECT_EQ(film.ratings, (QMap<QString, float>{{"rotten_tomatoes", 87.0f}}));
    EXPECT_EQ(film.image->backdrops->size(), 2);

    // People keep their kind; the cast row shows actors and guest stars, each picture at the
    // card's size with its tag, and none for a person without a picture.
    ASSERT_TRUE(film.actors);
    QStringList kinds;
    for (const ORVXActorModel& person : *film.actors)
        kinds << person.type.value_or("?");
    EXPECT_EQ(kinds, QStringList({"Actor", "Director", "Writer", "GuestStar"}));
    QStringList cast;
    for (const ORVXActorModel& person : film.cast())
        cast << person.name.value_or("?");
    EXPECT_EQ(cast, QStringList({"Ida Berg", "Kim Alm"}));
    EXPECT_EQ(film.actors->at(0).image->primary, items + "p1/Images/Primary?maxWidth=300&quality=90&tag=pt1");
    EXPECT_FALSE(film.actors->at(2).image->primary);

    // The resume row: the episode in progress, in whole seconds and a fraction.
    const ORVXMediaModel& inProgress = media[3];
    EXPECT_EQ(inProgress.userData->PlaybackPositionTicks(), 1148);
    EXPECT_DOUBLE_EQ(inProgress.userData->playedPercentage.value_or(0), 0.425);
    EXPECT_EQ(media[1].userData->unplayedItemCount, 5);

    // Written and read back, the common records stay the same.
    for (const ORVXMediaModel& item : media)
        EXPECT_EQ(encode(decodeOrThrow<ORVXMediaModel>(encode(item))), encode(item));
}

// The client gives each wire record up to its conversion, which then takes its texts over: the
// common record must be the one a kept record converts to, and a copy made before must keep
// its own texts.
TEST_P(ServerConversion, GivenUpRecordsConvertAsKeptOnes)
{
    auto page = libraryPage();
    ASSERT_TRUE(page && page->items);
    serverimage::ItemAddresses addresses(QStringLiteral("http://h:8096"), prefix());
    for (ORVXEmbyMediaModel& item : *page->items) {
        SCOPED_TRACE(item.id().toStdString());
        item.buildImage(addresses);
        const ORVXEmbyMediaModel kept = item;
        const std::string keptJson = encode(kept);
        const ORVXMediaModel fromKept = kept.model();
        const ORVXMediaModel fromGivenUp = std::move(item).model();
        EXPECT_EQ(encode(fromGivenUp), encode(fromKept));
        EXPECT_EQ(encode(kept), keptJson);

        expectPicturesOfTheirOwn(fromGivenUp);
    }
}

// The client converts each item in one step, its addresses made on the way: the common record
// must be the one building the addresses and then converting gives, whether the item's people
// are its own (then taken over) or still shared with a copy (then only read, the copy unchanged).
TEST_P(ServerConversion, OneStepConversionGivesWhatBuildingThenConvertingGives)
{
    auto page = libraryPage();
    ASSERT_TRUE(page && page->items);
    serverimage::ItemAddresses addresses(QStringLiteral("http://h:8096"), prefix());
    for (const ORVXEmbyMediaModel& item : std::as_const(*page->items)) {
        SCOPED_TRACE(item.id().toStdString());
        ORVXEmbyMediaModel built = item;
        built.buildImage(addresses);
        const std::string expected = encode(built.model());
        for (const bool peopleShared : {false, true}) {
            SCOPED_TRACE(peopleShared ? "people shared" : "people own");
            ORVXEmbyMediaModel given = item;
            if (given.actors)
                given.actors->detach();
            const std::optional<ORVXEmbyMediaModel> copy =
                peopleShared ? std::optional<ORVXEmbyMediaModel>(given) : std::nullopt;
            const ORVXMediaModel common = std::move(given).model(addresses);
            EXPECT_EQ(encode(common), expected);
            if (copy) {
                EXPECT_EQ(encode(*copy), encode(item));
            }
            expectPicturesOfTheirOwn(common);
        }
    }
}

// Every member of an item may be missing or null; each takes the value its meaning gives.
TEST(ServerItemMembers, MissingMembersReadAsNothing)
{
    const OrderedJson full =
        orvane::parseJson<OrderedJson>(serverFixture("jellyfin-library.json").toStdString())["Items"][3];
    for (auto it = full.begin(); it != full.end(); ++it) {
        SCOPED_TRACE(it.key());
        for (const bool asNull : {false, true}) {
            OrderedJson sparse = full;
            if (asNull)
                sparse[it.key()] = nullptr;
            else
                sparse.erase(it.key());
            ORVXEmbyMediaModel item = decodeOrThrow<ORVXEmbyMediaModel>(sparse.dump());
            item.buildImageWithUrl("http://h", "");
            const ORVXMediaModel common = item.model();
            EXPECT_TRUE(common.userData);
        }
    }
    // A user-data object with none of its members reads too.
    EXPECT_NO_THROW(decodeOrThrow<ORVXEmbyMediaModel>(R"({"Id":"x","UserData":{}})"));
}

} // namespace
