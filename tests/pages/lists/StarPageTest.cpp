// The favourites page: how its grids are cut into rows, what each grid's cards push, the
// loading overlay, and Refresh running the store's load.

#include "ListsFacade.h"
#include "ListsStage.h"

#include "pages/StarPageRows.h"
#include "shell/MediaItem.h"
#include "shell/RouteArg.h"
#include "shell/StarPageData.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Tests the favourites page on two levels: StarPageRows alone, which turns three lists into rows
// for a given width, and then the page on a stage, driven by keys. Changes to StarPageData flow
// through the rows to the cards, and a pressed card leaves a route in the stage's navigator. With
// no data given, the page uses the store, which asks the registered facade, so that facade must
// exist before the stage.
MediaList withPicture(MediaList items, const QString& picture)
{
    for (ORVXMediaModel& item : items) {
        item.image = std::make_shared<ORVXImageModel>();
        item.image->primary = picture;
    }
    return items;
}

// Unpacks one model row: the items role holds a list of variants, each carrying a MediaItem.
QStringList rowIds(const StarPageRows& rows, int row)
{
    QStringList ids;
    for (const QVariant& item : rows.data(rows.index(row), StarPageRows::ItemsRole).toList())
        ids.append(item.value<MediaItem>().id());
    return ids;
}

class StarStage : public ListsStage
{
public:
    // Over the test's own data, or over the store's when `data` is null.
    explicit StarStage(StarPageData* data)
        : ListsStage(QStringLiteral("StarPage.qml"),
                     data ? QVariantMap{{QStringLiteral("starData"), QVariant::fromValue(data)}}
                          : QVariantMap{})
    {}

    QString ns() const { return readProperty(page.get(), "ns").toString(); }
    // Counts rows of the list, not cards: nine movies, three series and four episodes make four.
    int rowCount() const { return readProperty(item(QStringLiteral("starList")), "count").toInt(); }
    // The item of the card holding the remote's focus.
    QString focusedId() const
    {
        // The shared ending matches movie, series and episode cards alike. An empty result means
        // that no card has the focus, or that the focused item has no id.
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
            if (at->objectName().endsWith(QLatin1String("Card")))
                return readProperty(at, "item").value<MediaItem>().id();
        }
        return {};
    }
};

TEST(StarPageRows, ColumnsFollowTheAdaptiveRule)
{
    struct Case
    {
        qreal width;
        int posters;
        int episodes;
    };
    // Widths too small for one card, zero and below included, still give one column, so cutting a
    // list never divides by zero.
    const Case cases[] = {
        {1760, 7, 5}, {900, 3, 2}, {236, 1, 1}, {220, 1, 1}, {100, 1, 1}, {0, 1, 1}, {-5, 1, 1},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so no result depends on the width set before it.
        StarPageRows rows;
        rows.setWidth(c.width);
        EXPECT_EQ(rows.posterColumns(), c.posters) << c.width;
        EXPECT_EQ(rows.episodeColumns(), c.episodes) << c.width;
    }
}

TEST(StarPageRows, ListsAreCutByTheirColumnCount)
{
    StarPageData data;
    StarPageRows rows;
    // The data is attached while still empty; the later setters must reach the rows through its
    // change signals.
    rows.setPageData(&data);
    rows.setWidth(1760);
    EXPECT_EQ(rows.rowCount(), 0);

    data.setMovieItems(listItems({"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}));
    data.setEpisodeItems(listItems({"e1", "e2", "e3", "e4", "e5", "e6"}, QStringLiteral("Episode")));
    // At seven posters and five episodes to a row, eight movies make 7 + 1 and six episodes 5 + 1.
    // The empty series list adds no row.
    ASSERT_EQ(rows.rowCount(), 4);
    struct Row
    {
        const char* kind;
        bool sectionStart;
        QStringList ids;
    };
    // Only the first row of each kind starts a section; the rows that carry on the same list do
    // not.
    const Row expected[] = {
        {"movie", true, {"m1", "m2", "m3", "m4", "m5", "m6", "m7"}},
        {"movie", false, {"m8"}},
        {"episode", true, {"e1", "e2", "e3", "e4", "e5"}},
        {"episode", false, {"e6"}},
    };
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = rows.index(row);
        EXPECT_EQ(rows.data(index, StarPageRows::KindRole).toString(), expected[row].kind) << row;
        EXPECT_EQ(rows.data(index, StarPageRows::SectionStartRole).toBool(), expected[row].sectionStart)
            << row;
        EXPECT_EQ(rowIds(rows, row), expected[row].ids) << row;
    }
    // e6 has index 5 among the episodes: 5 / 5 puts it one row into its section, after two movie
    // rows, so row 3, and 5 % 5 gives column 0.
    EXPECT_EQ(rows.locate(QStringLiteral("e6")),
              (QVariantMap{{QStringLiteral("row"), 3}, {QStringLiteral("column"), 0}}));
    EXPECT_EQ(rows.locate(QStringLiteral("m5")),
              (QVariantMap{{QStringLiteral("row"), 0}, {QStringLiteral("column"), 4}}));
    // A miss is an empty map, which cannot be mistaken for row 0, column 0.
    EXPECT_TRUE(rows.locate(QStringLiteral("gone")).isEmpty());
    EXPECT_TRUE(rows.locate(QString()).isEmpty());

    // A narrower page cuts again; a series list fills in between.
    data.setSeriesItems(listItems({"s1"}, QStringLiteral("Series")));
    rows.setWidth(900);
    // At this width three posters or two episodes fit: eight movies take three rows, the one
    // series takes one and six episodes take three.
    EXPECT_EQ(rows.rowCount(), 3 + 1 + 3);
    EXPECT_EQ(rowIds(rows, 3), QStringList{"s1"});
    EXPECT_EQ(rows.data(rows.index(3), StarPageRows::KindRole).toString(), "series");

    // Data going away leaves no rows behind.
    {
        // Replacing the data drops the old rows at once, so only the single new movie counts. The
        // model still points at this object when the scope ends, and has to let go of it as it is
        // destroyed.
        StarPageData shortLived;
        rows.setPageData(&shortLived);
        shortLived.setMovieItems(listItems({"x"}));
        EXPECT_EQ(rows.rowCount(), 1);
    }
    EXPECT_EQ(rows.rowCount(), 0);
}

TEST(StarPage, EachGridPushesItsRoute)
{
    StarPageData data;
    MediaList movies = listItems({"m1"});
    // A movie without an id can still be pressed; its route carries an empty id and the bare
    // "media-" as its source.
    movies.append(listItem(std::nullopt));
    data.setMovieItems(movies);
    data.setSeriesItems(listItems({"s1"}, QStringLiteral("Series")));
    data.setEpisodeItems(listItems({"e1", "e2"}, QStringLiteral("Episode")));
    StarStage stage(&data);
    ASSERT_TRUE(stage.page);
    ASSERT_TRUE(waitUntil([&] { return stage.rowCount() == 3; }));
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("movieCard")));

    stage.key(Qt::Key_Return);
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Return);
    // Down from the second column lands on the shorter series row's only card.
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("seriesCard")));
    stage.key(Qt::Key_Return);
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("episodeCard")));
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Return);

    const QVariantList& routes = stage.navigator.routes;
    ASSERT_EQ(routes.size(), 4);
    struct Pushed
    {
        QString id;
        QString source;
    };
    // In the order pressed: the first movie, the one without an id, then the series.
    const Pushed cards[] = {{"m1", "media-m1"}, {"", "media-"}, {"s1", "media-s1"}};
    for (int i = 0; i < 3; ++i) {
        // The type is checked first because value() on a variant of another type would quietly
        // return a default RouteArg.
        ASSERT_EQ(routes[i].metaType(), QMetaType::fromType<RouteArg>()) << i;
        const RouteArg route = routes[i].value<RouteArg>();
        EXPECT_EQ(route.data.value<MediaItem>().id(), cards[i].id) << i;
        EXPECT_EQ(route.source, cards[i].source) << i;
        EXPECT_EQ(route.ns, stage.ns()) << i;
    }
    EXPECT_FALSE(stage.ns().isEmpty());
    // An episode goes as the bare item, with no transition.
    ASSERT_EQ(routes[3].metaType(), QMetaType::fromType<MediaItem>());
    EXPECT_EQ(routes[3].value<MediaItem>().id(), "e2");

    // Up from the first row reaches Refresh; Down comes back.
    stage.key(Qt::Key_Up);
    stage.key(Qt::Key_Up);
    stage.key(Qt::Key_Up);
    // Three presses for three rows: from episodes to series, to movies, and then out to the
    // toolbar.
    EXPECT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focusedIn(QStringLiteral("starList")));
}

TEST(StarPage, FocusStaysOnTheSameItemAfterAReload)
{
    StarPageData data;
    data.setMovieItems(listItems({"a", "b", "c"}));
    StarStage stage(&data);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("movieCard")));
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Right);
    ASSERT_EQ(stage.focusedId(), "c");

    // c moves from the third place to the second, where focus kept by position would land on a.
    data.setMovieItems(listItems({"x", "c", "a"}));
    EXPECT_TRUE(waitUntil([&] { return stage.focusedId() == "c"; })) << stage.focusedId().toStdString();
    // An item gone leaves the focus in the list.
    data.setMovieItems(listItems({"y", "z"}));
    // Which card takes over is left open; both remaining items have ids, so a non-empty id proves
    // that some card has the focus.
    EXPECT_TRUE(waitUntil([&] { return !stage.focusedId().isEmpty(); }));
}

TEST(StarPage, LoadingOverlayNeedsTheSettingAndALoad)
{
    // Declared first, so it is destroyed last and restores the shared settings after the stage is
    // gone.
    ListsAppearance keep;
    StarPageData data;
    StarStage stage(&data);
    // The overlay item is there even with nothing loading; the cases below look for the animation,
    // which is found only while it shows.
    QQuickItem* overlay = stage.item(QStringLiteral("pageLoadingOverlay"));
    ASSERT_TRUE(overlay);
    const std::tuple<bool, bool, bool> cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& [setting, loading, shown] : cases) {
        AppearancesSettings::shared().setShowPageLoading(setting);
        data.setIsLoading(loading);
        EXPECT_EQ(stage.item(QStringLiteral("loadingAnimation")) != nullptr, shown) << setting << loading;
        // The refresh button shows the load whatever the setting.
        EXPECT_EQ(readProperty(stage.item(QStringLiteral("refreshButton")), "loading").toBool(), loading);
    }
}

TEST(StarPage, RefreshRunsTheStoresLoad)
{
    ListsRegisteredFacade facade;
    // Keyed by the "type" of the query. Each answer is copied when the request is made, so these
    // must be set before Refresh is pressed.
    facade->favourites = {{"Movie", listItems({"m1", "m2"})},
                          {"Series", listItems({"s1"}, QStringLiteral("Series"))},
                          {"Episode", listItems({"e1"}, QStringLiteral("Episode"))}};
    StarStage stage(nullptr);
    ASSERT_TRUE(stage.page);
    // Nothing to focus in an empty page: the remote stands on Refresh.
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
    stage.key(Qt::Key_Return);
    // Episodes are asked for last and the facade delivers its answers in order, so once their card
    // exists the movie cards can be counted without another wait.
    ASSERT_TRUE(waitUntil([&] { return stage.items(QStringLiteral("episodeCard")).size() == 1; }));
    const auto query = [](const char* type) {
        return IApiCompat::Dictionary{{QStringLiteral("type"), QString::fromLatin1(type)},
                                      {QStringLiteral("Filters"), QStringLiteral("IsFavorite")}};
    };
    // Comparing whole dictionaries in a list fixes the order of the three requests and also rules
    // out extra keys.
    EXPECT_EQ(facade->mediaQueries,
              (QList<IApiCompat::Dictionary>{query("Movie"), query("Series"), query("Episode")}));
    EXPECT_EQ(stage.items(QStringLiteral("movieCard")).size(), 2);
    EXPECT_TRUE(waitUntil([] { return !ViewStore::shared().starPageData()->isLoading(); }));

    // A server without favourites empties all three grids.
    facade->favourites = {{"Movie", {}}, {"Series", {}}, {"Episode", {}}};
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
    stage.key(Qt::Key_Return);
    // An entry with an empty list is a real answer and clears its grid; a type without an entry
    // would be answered with nothing at all.
    EXPECT_TRUE(waitUntil([&] { return stage.rowCount() == 0; }));
    // Two loads of three requests each.
    EXPECT_EQ(facade->mediaQueries.size(), 6);
}

TEST(StarPage, ShowsThreeGrids)
{
    StarPageData data;
    StarStage stage(&data);
    // Filled only after the stage exists, because the picture addresses come from the server it
    // owns.
    data.setMovieItems(
        withPicture(listItems({"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}), stage.posterUrl()));
    data.setSeriesItems(
        withPicture(listItems({"s1", "s2", "s3"}, QStringLiteral("Series")), stage.posterUrl()));
    data.setEpisodeItems(
        withPicture(listItems({"e1", "e2", "e3", "e4"}, QStringLiteral("Episode")), stage.stillUrl()));
    // Nine movies need two rows, while the series and the episodes need one each.
    ASSERT_TRUE(waitUntil([&] { return stage.rowCount() == 4; }));
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("movieCard")));
    stage.key(Qt::Key_Right);
    stage.grab(QStringLiteral("star"));
    // The three presses pass the second movie row and the series row before reaching the episodes.
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("episodeCard")));
    // The list scrolled the focused row into view.
    EXPECT_TRUE(waitUntil([&] {
        // Maps a 320 by 180 area of the focused card into window coordinates, where it has to lie
        // within the height of 1080. The wait allows for scrolling that is still under way.
        const QRectF shown = stage.window.activeFocusItem()->mapRectToScene(QRectF(0, 0, 320, 180));
        return shown.top() >= 0 && shown.bottom() <= 1080;
    }));
    stage.grab(QStringLiteral("star-episodes"));

    // Thousands of favourites make only the cards on screen.
    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many.append(QStringLiteral("f%1").arg(i));
    data.setMovieItems(listItems(many));
    // At seven to a row, 3000 movies make 429 rows, which with the series and episode rows gives
    // 431.
    ASSERT_TRUE(waitUntil([&] { return stage.rowCount() > 400; }));
    // The check below is an upper bound, so counting before the list has finished making cards
    // could pass too easily.
    stage.settle();
    EXPECT_LT(stage.items(QStringLiteral("movieCard")).size(), 60);
}

} // namespace
