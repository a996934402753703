// The home page's cache rows on real store files, read back by a second connection as the
// top-shelf program reads them, and the record the key-value cache keeps media lists in.

#include "ModelJsonSupport.h"

#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "model/CacheDataModel.h"
#include "model/ORVXAlbumModel.h"
#include "model/ORVXMediaModel.h"
#include "model/ORVXSiteModel.h"
#include "support/StoreProbe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

using MediaList = QList<ORVXMediaModel>;

// One complete home load taken from the golden files, so what the second connection reads back can
// be compared with the same texts.
struct HomeRows
{
    QList<ORVXAlbumModel> albums = *decodeList<ORVXAlbumModel>(modelFixture("albums.json"));
    MediaList recommendation = *decodeList<ORVXMediaModel>(modelFixture("home-recommendation.json"));
    // Member initialisers run in declaration order, so recommendation has to stay declared above
    // this line and the next. Leaving out the first item makes this row differ from the
    // recommendations, so swapped keys would show.
    MediaList resume = MediaList(recommendation.mid(1));
    // The second album has no items, which shows that an empty inner list keeps its place in the
    // outer one.
    QList<MediaList> albumMedias{recommendation, {}};

    void write(CacheManager& cache) const
    {
        cache.setSync(homecache::albums, std::optional(albums));
        cache.setSync(homecache::recommendation, std::optional(recommendation));
        cache.setSync(homecache::resume, std::optional(resume));
        cache.setSync(homecache::albumMedias, std::optional(albumMedias));
    }
};

class HomeCache : public ::testing::Test
{
protected:
    QString path() const { return folder.filePath("store.sqlite"); }

    // The folder belongs to the fixture while the stores are local to each test body, so the
    // connections are closed before the folder is removed.
    QTemporaryDir folder;
};

} // namespace

TEST_F(HomeCache, TheFourRowsWrittenTogetherAreReadByTheOtherProgram)
{
    // Both managers open the same file through separate connections, so the second one sees only
    // what the first has committed.
    auto app = DataManager::open(path());
    auto shelf = DataManager::open(path()); // the top-shelf program's own connection
    ASSERT_TRUE(app && shelf);
    CacheManager appCache(*app);
    CacheManager shelfCache(*shelf);
    const HomeRows rows;

    // Starts as true so that a batch which never ran its function would fail the check below.
    bool seenHalfway = true;
    ASSERT_TRUE(appCache.batch([&] {
        appCache.setSync(homecache::albums, std::optional(rows.albums));
        appCache.setSync(homecache::recommendation, std::optional(rows.recommendation));
        // Two rows are already written at this point but the batch is still open. The other
        // connection must find neither of them, since a reader that saw some rows of a load would
        // mix old and new content.
        seenHalfway = shelfCache.getSync(homecache::albums).has_value() ||
                      shelfCache.getSync(homecache::recommendation).has_value();
        appCache.setSync(homecache::resume, std::optional(rows.resume));
        appCache.setSync(homecache::albumMedias, std::optional(rows.albumMedias));
    }));
    EXPECT_FALSE(seenHalfway);

    // The recommendations row is the compact JSON of the list, byte for byte.
    EXPECT_EQ(shelfCache.getSync(homecache::recommendation),
              QString::fromStdString(modelFixture("home-recommendation.json")));
    const auto recommendation = shelfCache.getSync<MediaList>(homecache::recommendation);
    ASSERT_TRUE(recommendation);
    EXPECT_EQ(encodeList(*recommendation), modelFixture("home-recommendation.json"));
    const auto albums = shelfCache.getSync<QList<ORVXAlbumModel>>(homecache::albums);
    ASSERT_TRUE(albums);
    EXPECT_EQ(encodeList(*albums), modelFixture("albums.json"));
    const auto resume = shelfCache.getSync<MediaList>(homecache::resume);
    ASSERT_TRUE(resume);
    EXPECT_EQ(encodeList(*resume), encodeList(rows.resume));
    const auto albumMedias = shelfCache.getSync<QList<MediaList>>(homecache::albumMedias);
    ASSERT_TRUE(albumMedias);
    // Guards the two indexed reads below.
    ASSERT_EQ(albumMedias->size(), 2);
    EXPECT_EQ(encodeList(albumMedias->at(0)), modelFixture("home-recommendation.json"));
    EXPECT_TRUE(albumMedias->at(1).isEmpty());

    // The next home load replaces the rows; the other program sees the new ones.
    HomeRows next;
    // Only this row changes. The resume and albumMedias rows were derived when the object was
    // built, so they keep their earlier values.
    next.recommendation = MediaList{next.recommendation.first()};
    appCache.batch([&] { next.write(appCache); });
    const auto replaced = shelfCache.getSync<MediaList>(homecache::recommendation);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size(), 1);
    // Two loads of four keys leave four rows, so writing an existing key replaces its row instead
    // of adding another.
    EXPECT_EQ(StoreProbe(path()).count("CacheModel"), 4);
}

TEST_F(HomeCache, RowsThatCouldNotBeSavedTogetherAreNotSavedAtAll)
{
    DataManager::Options options;
    // Keeps the wait for the locked file short, so the batch fails after about 20 ms instead of
    // holding up the test.
    options.busyTimeout = 20ms;
    auto app = DataManager::open(path(), nullptr, options);
    ASSERT_TRUE(app);
    CacheManager cache(*app);
    // Saved before the lock is taken, as the old value that the failed batch must leave alone.
    cache.setSync(homecache::resume, QString("[]"));

    StoreProbe other(path());
    // BEGIN IMMEDIATE takes SQLite's write lock without changing anything. There can be only one
    // writer, so the batch on the other connection finds the database locked.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    log::CaptureSink logs;
    EXPECT_FALSE(cache.batch([&] { HomeRows().write(cache); }));
    EXPECT_TRUE(logs.contains("CacheManager.setSync error: database is locked"));
    // Gives the lock back. Without it the later write to the unrelated key would fail too.
    ASSERT_TRUE(other.execute("COMMIT"));

    EXPECT_EQ(cache.getSync(homecache::resume), "[]");
    EXPECT_EQ(cache.getSync(homecache::recommendation), std::nullopt);
    // A later successful write would also commit rows left pending by the failed batch. The count
    // of 2, the old resume row and this one, shows that nothing was left behind.
    cache.setSync("unrelated", QString("1"));
    EXPECT_EQ(other.count("CacheModel"), 2);
    EXPECT_EQ(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = ?)", {homecache::resume}), "[]");
}

TEST_F(HomeCache, TypedRowsReadBackWhatWasWrittenOrNothing)
{
    ORVXMediaModel unwritable;
    // JSON has no form for NaN, so a list holding this item cannot be encoded.
    unwritable.communityRating = std::numeric_limits<float>::quiet_NaN();

    // The text member is what the untyped read must return and typedCount the length of the typed
    // list, with nothing where that read must give no value. A null logged member means that the
    // case must log nothing at all.
    struct Case
    {
        const char* name;
        std::optional<QString> before;
        std::function<void(CacheManager&, const QString& key)> write;
        std::optional<QString> text;
        std::optional<qsizetype> typedCount;
        const char* logged;
    };
    // Clearing a value and failing to encode one end differently. From a stored "[]", an absent
    // list leaves the row in place without text, while the unwritable list leaves the old "[]"
    // untouched and logs an error.
    const Case cases[] = {
        {"never written", std::nullopt, [](CacheManager&, const QString&) {}, std::nullopt, std::nullopt,
         nullptr},
        {"an empty array", std::nullopt,
         [](CacheManager& cache, const QString& key) { cache.setSync(key, std::optional(MediaList())); },
         "[]", 0, nullptr},
        {"no value keeps the row without text", "[]",
         [](CacheManager& cache, const QString& key) { cache.setSync(key, std::optional<MediaList>()); },
         std::nullopt, std::nullopt, nullptr},
        {"text of another shape", std::nullopt,
         [](CacheManager& cache, const QString& key) { cache.setSync(key, QString(R"({"not":"a list"})")); },
         R"({"not":"a list"})", std::nullopt, "CacheManager.getSync<T> decode error: "},
        {"broken text", std::nullopt,
         [](CacheManager& cache, const QString& key) {
             // The text breaks off inside a string and carries a marker, which lets the loop check
             // that a decode error does not repeat stored content in the log.
             cache.setSync(key, QString(R"([{"id":"s3cr3t-t0ken)"));
         },
         R"([{"id":"s3cr3t-t0ken)", std::nullopt, "CacheManager.getSync<T> decode error: "},
        {"a value JSON cannot hold", "[]",
         [&](CacheManager& cache, const QString& key) {
             cache.setSync(key, std::optional(MediaList{unwritable}));
         },
         "[]", 0, "CacheManager.setSync<T> encode error: "},
    };

    QTemporaryDir folder;
    auto store = DataManager::open(folder.filePath("store.sqlite"));
    ASSERT_TRUE(store);
    CacheManager cache(*store);
    StoreProbe other(folder.filePath("store.sqlite"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own name as the key, so the cases can share one store without
        // touching each other's rows.
        const QString key = QString::fromUtf8(c.name);
        if (c.before)
            cache.setSync(key, c.before);
        // Created after the preparing write, so the sink sees only messages from the case's own
        // write and the reads after it.
        log::CaptureSink logs;
        c.write(cache, key);
        // The typed read comes before the log checks because decode errors are logged by the read
        // and not by the write.
        const auto typed = cache.getSync<MediaList>(key);

        EXPECT_EQ(cache.getSync(key), c.text);
        EXPECT_EQ(typed.has_value(), c.typedCount.has_value());
        if (typed && c.typedCount) {
            EXPECT_EQ(typed->size(), *c.typedCount);
        }
        if (c.logged)
            EXPECT_TRUE(logs.contains(c.logged)) << logs.entries().join('\n').toStdString();
        else
            EXPECT_TRUE(logs.entries().isEmpty()) << logs.entries().join('\n').toStdString();
        EXPECT_FALSE(logs.contains("s3cr3t"));
        // Every case but the first leaves a row, including the one whose value is absent. The
        // string_view makes this a comparison of the characters instead of two pointers.
        const bool written = c.before || std::string_view(c.name) != "never written";
        EXPECT_EQ(other.value(R"(SELECT COUNT(*) FROM "CacheModel" WHERE "key" = ?)", {key}),
                  written ? 1 : 0);
    }
}

TEST(CacheDataModel, WritesItsTimeAsSecondsSince2001AndItsItemsOnlyWhenItHasThem)
{
    struct Case
    {
        std::optional<MediaList> items;
        QDateTime time;
        const char* json;
    };
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // In the third row, 1 March 2024 is 8460 days after the reference, which gives 730944000
    // seconds. Twelve hours add 43200 and the 250 ms add .25, making 730987200.25. Times before
    // the reference come out negative, and an empty list is written while an absent one is left
    // out.
    const Case cases[] = {
        {std::nullopt, reference.addMSecs(1500), R"({"time":1.5})"},
        {std::nullopt, reference.addSecs(-60), R"({"time":-60})"},
        {MediaList(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0, 250), Qt::UTC),
         R"({"items":[],"time":730987200.25})"},
        {MediaList{ORVXMediaModel()}, reference, R"({"items":[{"communityRating":0}],"time":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const CacheDataModel<MediaList> record{c.items, c.time};
        EXPECT_EQ(OrderedJson(record).dump(), c.json);
        const auto read = orvane::parseJson<OrderedJson>(c.json).get<CacheDataModel<MediaList>>();
        EXPECT_EQ(read.time, c.time);
        EXPECT_EQ(read.items.has_value(), c.items.has_value());
    }

    // "time" is required, "items" is not.
    EXPECT_THROW(orvane::parseJson<OrderedJson>(R"({"items":[]})").get<CacheDataModel<MediaList>>(),
                 nlohmann::json::exception);
    const auto fresh = CacheDataModel<MediaList>();
    EXPECT_FALSE(fresh.items);
    // A default record is dated with the current time. The absolute difference may be up to five
    // seconds, to allow for a slow run.
    EXPECT_LE(std::abs(fresh.time.msecsTo(QDateTime::currentDateTimeUtc())), 5000);
}
