/*
 * Checks the rules that media records, album sections and data source snapshots keep when they are
 * read from JSON, written back and compared. Broken texts go through yes-or-no readers in one
 * table, while readable ones are decoded into records whose fields are then examined. Further
 * tests build records in memory and compare their encoded text, covering number forms, raw
 * enumeration values and left-out members. The rest cover type tests, layout changes, and how
 * persons and images behave when compared or copied. The tests share no state, so they can run in
 * any order.
 */
#include "ModelJsonSupport.h"

#include "model/ORVXAlbumMediaModel.h"
#include "model/ORVXAlbumModel.h"
#include "model/ORVXDataSourceModelV2.h"
#include "model/ORVXMediaModel.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "model/ORVXMediaType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace orvane;
using namespace orvane::test;

namespace {

// Reduces the typed result to yes or no, so readers for different record types have one signature
// and fit into the same table.
template <typename T>
bool readable(const std::string& text)
{
    return decode<T>(text).has_value();
}

// The list counterpart. One bad item must make the entire array unreadable, so there is no partial
// result to report.
template <typename T>
bool readableList(const std::string& text)
{
    return decodeList<T>(text).has_value();
}

struct ReadCase
{
    const char* what;
    std::function<bool(const std::string&)> read;
    std::string json;
};

} // namespace

TEST(MediaModel, OneWrongValueMakesTheWholeRecordOrArrayUnreadable)
{
    const auto media = readable<ORVXMediaModel>;
    const auto mediaList = readableList<ORVXMediaModel>;
    // The numeric limits are met closely. 9223372036854775808 is 2^63, one more than a signed
    // 64-bit number can hold, and 1e39 is beyond the largest single-precision value of about
    // 3.4e38. The nested rows put the bad value into an image, a person or a list item, and the
    // record around it must be refused as well. A number is never taken from text or from a
    // Boolean.
    const ReadCase cases[] = {
        {"not an object", media, R"(["m-1"])"},
        {"text as number", media, R"({"title":5})"},
        {"user data without isFavorite", media, R"({"userData":{}})"},
        {"isFavorite not a Boolean", media, R"({"userData":{"isFavorite":1}})"},
        {"fractional index", media, R"({"indexNumber":2.5})"},
        {"index as text", media, R"({"indexNumber":"2"})"},
        {"index beyond 64 bits", media, R"({"indexNumber":9223372036854775808})"},
        {"fractional position", media, R"({"userData":{"isFavorite":false,"playbackPositionTicks":0.5}})"},
        {"layout above 4", media, R"({"layoutType":5})"},
        {"negative layout", media, R"({"layoutType":-1})"},
        {"layout as text", media, R"({"layoutType":"3"})"},
        {"rating as text", media, R"({"communityRating":"8"})"},
        {"rating as Boolean", media, R"({"communityRating":true})"},
        {"rating beyond single precision", media, R"({"communityRating":1e39})"},
        {"genre not a text", media, R"({"genres":["Drama",1]})"},
        {"genres not an array", media, R"({"genres":"Drama"})"},
        {"one bad person", media, R"({"actors":[{"id":"p-1"},{"name":7}]})"},
        {"bad person image", media, R"({"actors":[{"image":{"primary":1}}]})"},
        {"bad item image", media, R"({"image":{"backdrops":[null]}})"},
        {"provider id not a text", media, R"({"providerIds":{"Tmdb":90101}})"},
        {"rating source not a number", media, R"({"ratings":{"imdb":"7.8"}})"},
        {"one bad item in an array", mediaList, R"([{"id":"m-1"},{"id":"m-2","userData":{}}])"},
        {"array holding a non-object", mediaList, R"([{"id":"m-1"},null])"},
        {"album type as number", readableList<ORVXAlbumModel>, R"([{"id":"lib-1"},{"type":1}])"},
        {"section without type", readable<ORVXAlbumMediaModel>, R"({"title":"Latest"})"},
        {"section type above 3", readable<ORVXAlbumMediaModel>, R"({"type":4})"},
        {"section type as text", readable<ORVXAlbumMediaModel>, R"({"type":"1"})"},
        {"snapshot map member not an array", readable<ORVXDataSourceModelV2>,
         R"({"albumMedias":{"lib-1":{}}})"},
        {"snapshot list with a bad item", readable<ORVXDataSourceModelV2>,
         R"({"resume":[{"layoutType":9}]})"},
        {"snapshot list as object", readable<ORVXDataSourceModelV2>, R"({"albums":{}})"},
    };
    // A non-fatal check, so every row runs. The message gives the offending JSON along with its
    // description.
    for (const auto& c : cases)
        EXPECT_FALSE(c.read(c.json)) << c.what << ": " << c.json;
}

TEST(MediaModel, AbsentNullWholeAndExtraValuesRead)
{
    const auto read = [](const char* json) { return decodeOrThrow<ORVXMediaModel>(json); };

    // Reading assigns every field: no rating means nothing, not the 0 of a fresh item.
    EXPECT_FALSE(read("{}").communityRating);
    EXPECT_FALSE(read(R"({"communityRating":null})").communityRating);
    EXPECT_EQ(read(R"({"communityRating":8})").communityRating, 8.0f);
    // A number written with a decimal point is accepted when its fraction is zero, so 8.0 reads as
    // 8 while 2.5 is refused in the test above.
    EXPECT_EQ(read(R"({"indexNumber":8.0})").indexNumber, 8);
    EXPECT_EQ(read(R"({"indexNumber":-3})").indexNumber, -3);
    EXPECT_EQ(read(R"({"layoutType":3})").layoutType, ORVXMediaLayoutType::backdrop2x3);
    EXPECT_EQ(read(R"({"layoutType":0})").layoutType, ORVXMediaLayoutType::none);

    // "Name" is no known key and is ignored, a null title reads as absent, and an empty genres
    // array reads as a list that is present but empty.
    const auto extra = read(R"({"Name":"Other","id":"m-1","title":null,"genres":[]})");
    EXPECT_EQ(extra.id, QStringLiteral("m-1"));
    EXPECT_FALSE(extra.title);
    EXPECT_EQ(extra.genres, QStringList());
    // Writing drops the unknown key and the null title but keeps the empty list. No rating appears
    // either, since reading replaced the initial 0 with nothing.
    EXPECT_EQ(encode(extra), R"({"id":"m-1","genres":[]})");

    const auto userData = decodeOrThrow<ORVXMediaUserData>(R"({"isFavorite":false})");
    EXPECT_FALSE(userData.playbackPositionTicks);
    EXPECT_FALSE(userData.unplayedItemCount);
    EXPECT_FALSE(userData.playedPercentage);
    // The fields keep the difference between absent and zero. The accessors turn absent into 0, so
    // code that needs that difference has to look at the fields.
    EXPECT_EQ(userData.PlaybackPositionTicks(), 0);
    EXPECT_EQ(userData.UnplayedItemCount(), 0);
}

TEST(MediaModel, NumbersAreWrittenInTheirShortestForm)
{
    ORVXMediaModel media;
    // The nearest single-precision value to 7.3 is about 7.30000019, and written as a double it
    // would show those extra digits. The expected text has the shortest digits that still identify
    // the float.
    media.communityRating = 7.3f;
    media.ratings = QMap<QString, float>{{"imdb", 8.0f}, {"tmdb", 6.15f}};
    media.userData = ORVXMediaUserData{.isFavorite = true, .playedPercentage = 1.0};
    // Members come out in the record's fixed order and not in the order of assignment, so userData
    // leads although it was set last. The ratings follow the sorted keys of the QMap. Whole values
    // lose their decimal point, so 1.0 becomes 1 and 8.0f becomes 8.
    EXPECT_EQ(encode(media), R"({"userData":{"isFavorite":true,"playedPercentage":1},"communityRating":7.3,)"
                             R"("ratings":{"imdb":8,"tmdb":6.15}})");
}

TEST(MediaModel, NonFiniteNumbersCannotBeWritten)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ORVXMediaModel rating;
    rating.communityRating = nan;
    ORVXMediaModel ratings;
    ratings.ratings = QMap<QString, float>{{"imdb", inf}};
    ORVXMediaModel played;
    played.userData = ORVXMediaUserData{.playedPercentage = std::nan("")};
    // The JSON library would normally dump NaN or infinity as null, which would silently lose the
    // value. Encoding must throw instead, also when the number sits in the ratings map or in the
    // user data.
    for (const auto& media : {rating, ratings, played})
        EXPECT_THROW(encode(media), nlohmann::json::exception);
}

TEST(MediaModel, TypeTestsCompareTheTypeExactly)
{
    struct Row
    {
        std::optional<QString> type;
        bool album, series, season, episode, movie, musicAlbum, audio;
    };
    // The comparison is by case and whole word, so "album" and "movie" match nothing and
    // "MusicAlbum" is not an album. Three types count as albums and two as audio, and an absent
    // type answers no to every question.
    const Row rows[] = {
        {"BoxSet", true, false, false, false, false, false, false},
        {"Album", true, false, false, false, false, false, false},
        {"Playlist", true, false, false, false, false, false, false},
        {"album", false, false, false, false, false, false, false},
        {"MusicAlbum", false, false, false, false, false, true, false},
        {"Series", false, true, false, false, false, false, false},
        {"Season", false, false, true, false, false, false, false},
        {"Episode", false, false, false, true, false, false, false},
        {"Movie", false, false, false, false, true, false, false},
        {"movie", false, false, false, false, false, false, false},
        {"Audio", false, false, false, false, false, false, true},
        {"Music", false, false, false, false, false, false, true},
        {std::nullopt, false, false, false, false, false, false, false},
    };
    for (const auto& row : rows) {
        ORVXMediaModel media;
        media.type = row.type;
        SCOPED_TRACE(row.type.value_or("<nothing>").toStdString());
        EXPECT_EQ(media.isAlbum(), row.album);
        EXPECT_EQ(media.isSeries(), row.series);
        EXPECT_EQ(media.isSeason(), row.season);
        EXPECT_EQ(media.isEpisode(), row.episode);
        EXPECT_EQ(media.isMovie(), row.movie);
        EXPECT_EQ(media.isMusicAlbum(), row.musicAlbum);
        EXPECT_EQ(media.isAudio(), row.audio);
    }
}

TEST(MediaModel, LayoutAndIndexOperations)
{
    ORVXMediaModel media;
    // -1 stands for an absent index, which keeps it apart from a real index of 0.
    EXPECT_EQ(media.getIndexNumber(), -1);
    media.indexNumber = 0;
    EXPECT_EQ(media.getIndexNumber(), 0);

    struct Row
    {
        // Kept as a plain number, because the table needs values that the enumeration does not
        // have.
        qint64 raw;
        std::optional<ORVXMediaLayoutType> stored;
    };
    // Sets a layout first so that the row with -1 proves something: an unknown number must clear
    // the earlier layout, not leave it. The row with 5 does the same after the 3 before it, so the
    // order of the rows matters.
    media.setLayoutType(2);
    for (const Row& row : {Row{-1, {}}, Row{3, ORVXMediaLayoutType::backdrop2x3}, Row{5, {}},
                           Row{0, ORVXMediaLayoutType::none}, Row{4, ORVXMediaLayoutType::episodeDetail}}) {
        media.setLayoutType(row.raw);
        EXPECT_EQ(media.layoutType, row.stored) << row.raw;
    }
    media.setLayoutType(0);
    // The layout "none" is a stored value and is written as 0, unlike an absent layout, which is
    // left out. The rating of 0 comes from the fresh item.
    EXPECT_EQ(encode(media), R"({"indexNumber":0,"layoutType":0,"communityRating":0})");

    const std::pair<ORVXMediaLayoutType, const char*> names[] = {
        {ORVXMediaLayoutType::none, "None"},
        {ORVXMediaLayoutType::poster, "Poster"},
        {ORVXMediaLayoutType::backdrop, "Backdrop"},
        {ORVXMediaLayoutType::backdrop2x3, "Backdrop2:3"},
        {ORVXMediaLayoutType::episodeDetail, "EpisodeDetail"},
    };
    for (const auto& [layout, name] : names)
        EXPECT_EQ(layoutName(layout), QLatin1String(name));
}

TEST(MediaModel, EnumerationsAcceptOnlyTheirRawValues)
{
    // Each table tries both ends of the valid range and the numbers just outside them. Layouts run
    // from 0 to 4, media types from 0 to 7 and section types from 0 to 3, so adding an enumerator
    // means moving the upper pair.
    const std::pair<qint64, bool> layouts[] = {{-1, false}, {0, true}, {4, true}, {5, false}};
    for (const auto& [raw, known] : layouts)
        EXPECT_EQ(mediaLayoutTypeFromRaw(raw).has_value(), known) << raw;
    const std::pair<qint64, bool> kinds[] = {{-1, false}, {0, true}, {7, true}, {8, false}};
    for (const auto& [raw, known] : kinds)
        EXPECT_EQ(mediaTypeFromRaw(raw).has_value(), known) << raw;
    const std::pair<qint64, bool> sections[] = {{-1, false}, {0, true}, {3, true}, {4, false}};
    for (const auto& [raw, known] : sections)
        EXPECT_EQ(albumMediaTypeFromRaw(raw).has_value(), known) << raw;

    // An enumeration can also be read on its own from a bare number, with the same limits as the
    // lookup by raw value.
    EXPECT_EQ(decodeOrThrow<ORVXMediaType>("5"), ORVXMediaType::musicAlbum);
    EXPECT_FALSE(decode<ORVXMediaType>("8"));
    EXPECT_EQ(encode(ORVXMediaType::collection), "7");
}

TEST(MediaModel, PersonsCompareTextsByValueAndImagesByIdentity)
{
    const auto image = std::make_shared<ORVXImageModel>(ORVXImageModel{.primary = "http://127.0.0.1/p.jpg"});
    // Copies the image into a second object, so its contents are equal but its identity is not.
    const auto twin = std::make_shared<ORVXImageModel>(*image);
    const ORVXActorModel base{.id = "p-1", .name = "Ana Ruiz", .image = image, .role = "Captain"};

    struct Row
    {
        const char* what;
        ORVXActorModel other;
        bool equal;
    };
    // Returns a copy of the base person with one change applied, so each row differs in a single
    // respect. The copy shares the base's image pointer, which is why the unchanged row counts as
    // equal.
    auto with = [&base](auto change) {
        ORVXActorModel copy = base;
        change(copy);
        return copy;
    };
    // Images are compared by pointer, so the twin with the same address makes the persons unequal.
    // An optional that holds a null QString still holds a text, so it differs from one that holds
    // nothing.
    const Row rows[] = {
        {"same fields, same image", with([](auto&) {}), true},
        {"image with equal addresses", with([&twin](auto& a) { a.image = twin; }), false},
        {"no image", with([](auto& a) { a.image.reset(); }), false},
        {"other role", with([](auto& a) { a.role = "Mate"; }), false},
        {"role nothing vs text", with([](auto& a) { a.role.reset(); }), false},
        {"empty overview vs nothing", with([](auto& a) { a.overview = QString(); }), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(base.isEqual(row.other), row.equal) << row.what;
        // Asked the other way round as well, because equality has to be symmetric.
        EXPECT_EQ(row.other.isEqual(base), row.equal) << row.what;
        // Only equal persons must have equal hashes. Unequal ones may collide, so nothing is
        // required of them.
        if (row.equal) {
            EXPECT_EQ(base.hash(), row.other.hash()) << row.what;
        }
    }
    const ORVXActorModel noImageA{.id = "p-2", .name = "Tom"};
    const ORVXActorModel noImageB{.id = "p-2", .name = "Tom"};
    // Two missing images count as the same image, so persons without one compare by their texts
    // alone. The std::hash specialisation has to agree with this equality for persons to work as
    // keys in hashed containers.
    EXPECT_TRUE(noImageA == noImageB);
    EXPECT_EQ(std::hash<ORVXActorModel>{}(noImageA), std::hash<ORVXActorModel>{}(noImageB));
}

TEST(MediaModel, ItemsShareTheirImageRecord)
{
    ORVXMediaModel first;
    first.image = std::make_shared<ORVXImageModel>();
    // Copying an item copies the shared pointer and not the image behind it. A change made through
    // either copy is visible in both, so code that needs a separate image has to make a new one.
    ORVXMediaModel second = first;
    second.image->logo = "http://127.0.0.1/logo.png";
    EXPECT_EQ(first.image->logo, second.image->logo);
}

TEST(MediaModel, TrackingDataStartsEmpty)
{
    const ORVXMediaPlaybackTrackingData tracking;
    EXPECT_FALSE(tracking.mediaId);
    EXPECT_FALSE(tracking.media);
    EXPECT_FALSE(tracking.ref);
}

TEST(AlbumMediaSection, TypeIsAlwaysWrittenAndMediasNever)
{
    ORVXAlbumMediaModel section;
    // The section holds an item in memory, yet the encoded text below has only the type. It is
    // written even at 0 because a section without a type cannot be read back.
    section.medias = QList<ORVXMediaModel>{ORVXMediaModel{.id = "m-1"}};
    EXPECT_EQ(encode(section), R"({"type":0})");

    const auto read = decodeOrThrow<ORVXAlbumMediaModel>(R"({"type":3,"medias":[{"id":"m-1"}]})");
    EXPECT_EQ(read.type, ORVXAlbumMediaType::favorites);
    EXPECT_FALSE(read.title);
    EXPECT_FALSE(read.ID);
    // The JSON did contain medias, so they are skipped on reading too and have to be filled in
    // separately.
    EXPECT_FALSE(read.medias);

    // The ID field is read from the lower-case key "id". Keys are case-sensitive, so "ID" is just
    // another unknown key and cannot override it.
    const auto withId = decodeOrThrow<ORVXAlbumMediaModel>(R"({"type":1,"id":"lib-1","ID":"ignored"})");
    EXPECT_EQ(withId.ID, QStringLiteral("lib-1"));
}

TEST(DataSourceSnapshot, AbsentOrNullListsReadAsEmptyNeverNothing)
{
    // One text leaves out every list and the other gives explicit nulls for a list and a map, plus
    // an unknown key. Both must end in the same snapshot.
    for (const char* json : {"{}", R"({"resume":null,"albumMedias":null,"unknown":1})"}) {
        const auto snapshot = decodeOrThrow<ORVXDataSourceModelV2>(json);
        SCOPED_TRACE(json);
        // The presence test comes first, so a list that was wrongly left unset fails the check
        // instead of being dereferenced.
        EXPECT_TRUE(snapshot.albums && snapshot.albums->isEmpty());
        EXPECT_TRUE(snapshot.resume && snapshot.resume->isEmpty());
        EXPECT_TRUE(snapshot.favorites && snapshot.favorites->isEmpty());
        EXPECT_TRUE(snapshot.recommendations && snapshot.recommendations->isEmpty());
        // The four maps are visited by address to avoid copying them. The first star reaches the
        // optional and the second the map inside it.
        for (const auto* map : {&snapshot.albumMedias, &snapshot.seriesSeasons, &snapshot.seasonEpisodes,
                                &snapshot.albumLatestMedias})
            EXPECT_TRUE(*map && (*map)->isEmpty());
        // After reading, the snapshot writes the same text as a default-constructed one, so
        // neither the nulls nor the unknown key leave a trace.
        EXPECT_EQ(encode(snapshot), modelFixture("data-source-fresh.json"));
    }
}
