// The rules behind the home page's views: how the recommendations split, how wide the side
// column is, which libraries get a row and when a row counts as unchanged, and what a
// continue-watching card shows of its item.

#include "HomeStage.h"

#include "pages/CategorySection.h"
#include "pages/ContinueWatchingCard.h"
#include "pages/HomePageSupport.h"
#include "shell/MediaItem.h"
#include "shell/MediaListModel.h"

#include <cmath>
#include <limits>

using namespace orvane;
using namespace orvane::test;

namespace {

// Turns a list of cards back into ids so a split can be compared as plain text, order included.
// QVariant gives a default-made MediaItem when an entry holds some other type, so a wrongly typed
// entry shows up as a mismatch rather than being skipped.
QStringList shownIds(const QVariantList& items)
{
    QStringList ids;
    for (const QVariant& item : items)
        ids.append(item.value<MediaItem>().id());
    return ids;
}

// Ids count up from "0", so the expected lists in the split cases read as positions in the model.
QStringList numbered(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QString::number(i));
    return ids;
}

TEST(HomeRecommendations, SplitBetweenCarouselAndColumn)
{
    struct Case
    {
        int count;
        QStringList carousel;
        QStringList column;
    };
    // Below three items both views stay empty. Exactly three are shown in both places. From four
    // on, the last three go to the column and the rest to the carousel: 10 items give 0 to 6 and 7
    // to 9.
    const Case cases[] = {
        {0, {}, {}},
        {1, {}, {}},
        {2, {}, {}},
        {3, {"0", "1", "2"}, {"0", "1", "2"}},
        {4, {"0"}, {"1", "2", "3"}},
        {10, {"0", "1", "2", "3", "4", "5", "6"}, {"7", "8", "9"}},
    };
    for (const Case& c : cases) {
        MediaListModel model;
        model.setItems(homeItems(numbered(c.count)));
        EXPECT_EQ(shownIds(HomePageSupport::carouselItems(&model)), c.carousel) << c.count;
        EXPECT_EQ(shownIds(HomePageSupport::columnItems(&model)), c.column) << c.count;
    }
    EXPECT_TRUE(HomePageSupport::carouselItems(nullptr).isEmpty());
}

TEST(HomeRecommendations, SideColumnWidthFollowsTheViewportWithAFloor)
{
    // These widths fit 0.4 × viewport − 100 with a floor of 24: 1920 gives 768 − 100 = 668 and 310
    // gives 124 − 100 = 24, while 300 would give 20 and is raised to 24.
    const std::pair<double, double> cases[] = {{1920, 668}, {350, 40}, {310, 24}, {300, 24}, {0, 24}};
    for (const auto& [viewport, width] : cases)
        EXPECT_DOUBLE_EQ(HomePageSupport::sideColumnWidth(viewport), width) << viewport;
}

TEST(LibraryRows, OnlyLibrariesWithLatestItemsGetARow)
{
    // Libraries and their items are paired by position: "a" has two items, "b" an empty list, "c"
    // one item but no name, and "d" no entry at all.
    const QList<ORVXAlbumModel> albums{
        homeLibrary("a", QStringLiteral("Films")), homeLibrary("b", QStringLiteral("Empty")),
        homeLibrary("c", std::nullopt), homeLibrary("d", QStringLiteral("Not loaded yet"))};
    // A load still running: four libraries, three entries, one of them empty.
    const QList<QList<ORVXMediaModel>> albumMedias{homeItems({"1", "2"}), {}, homeItems({"3"})};

    const QList<CategorySection> rows = CategorySection::rowsOf(albums, albumMedias);

    // Stops the test on a wrong count, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].title, "Films");
    EXPECT_EQ(rows[0].icon, "folder");
    EXPECT_EQ(rows[0].album.id, "a");
    EXPECT_EQ(rows[0].items.size(), 2);
    EXPECT_EQ(rows[1].title, "Unknown library");
    EXPECT_EQ(rows[1].album.id, "c");
    // Either list may be the shorter one, even empty, and neither case yields a row.
    EXPECT_TRUE(CategorySection::rowsOf(albums, {}).isEmpty());
    EXPECT_TRUE(CategorySection::rowsOf({}, albumMedias).isEmpty());
}

TEST(LibraryRows, EqualityLooksAtTitleLibraryAndItemIdsOnly)
{
    const CategorySection base{"Films", "folder", homeLibrary("a", QStringLiteral("Films")),
                               homeItems({"1", "2"})};
    // Alters only what equality must ignore. A reload that merely renames an item thus still
    // counts as the same row, which the page's reload test relies on to keep its cards.
    CategorySection otherRecords = base;
    otherRecords.icon = QStringLiteral("film");
    otherRecords.items[0].title = QStringLiteral("Renamed");
    otherRecords.album.type = QStringLiteral("tvshows");
    EXPECT_EQ(base, otherRecords);

    CategorySection otherTitle = base;
    otherTitle.title = QStringLiteral("Movies");
    CategorySection otherLibrary = base;
    otherLibrary.album.id = QStringLiteral("b");
    // An id missing on one side only is a difference, unlike one missing on both sides.
    CategorySection noLibraryId = base;
    noLibraryId.album.id.reset();
    CategorySection otherOrder = base;
    otherOrder.items = homeItems({"2", "1"});
    CategorySection longer = base;
    longer.items = homeItems({"1", "2", "3"});
    CategorySection missingId = base;
    missingId.items[1].id.reset();
    for (const CategorySection* changed :
         {&otherTitle, &otherLibrary, &noLibraryId, &otherOrder, &longer, &missingId})
        EXPECT_FALSE(base == *changed) << changed->title.toStdString();

    // Two absent ids count as the same id.
    CategorySection bothMissing = missingId;
    bothMissing.album.id.reset();
    CategorySection bothMissingToo = bothMissing;
    EXPECT_EQ(bothMissing, bothMissingToo);
}

TEST(ContinueWatchingCardData, PictureTitleAndProgress)
{
    // The two copies below share this film's pictures and differ from it in type alone, so the
    // choice of address can only come from the type: the backdrop for a movie, the primary picture
    // for an episode or an item without a type.
    ORVXMediaModel film = homeItem("f", QStringLiteral("Movie"));
    film.image = std::make_shared<ORVXImageModel>();
    film.image->primary = QStringLiteral("http://h/primary-f");
    film.image->backdrop = QStringLiteral("http://h/backdrop-f");
    ORVXMediaModel episode = film;
    episode.type = QStringLiteral("Episode");
    ORVXMediaModel untyped = film;
    untyped.type.reset();
    // Has neither pictures nor a title, to reach the fallbacks: an empty address and "Untitled".
    ORVXMediaModel bare = homeItem("b", QStringLiteral("Movie"));
    bare.title.reset();

    EXPECT_EQ(ContinueWatchingCard::imageUrl(MediaItem(film)), "http://h/backdrop-f");
    EXPECT_EQ(ContinueWatchingCard::imageUrl(MediaItem(episode)), "http://h/primary-f");
    EXPECT_EQ(ContinueWatchingCard::imageUrl(MediaItem(untyped)), "http://h/primary-f");
    EXPECT_EQ(ContinueWatchingCard::imageUrl(MediaItem(bare)), "");
    EXPECT_EQ(ContinueWatchingCard::title(MediaItem(film)), "Title f");
    EXPECT_EQ(ContinueWatchingCard::title(MediaItem(bare)), "Untitled");
    EXPECT_EQ(ContinueWatchingCard::progress(MediaItem(bare)), 0);
}

TEST(ContinueWatchingCardData, ProgressStaysWithinTheCard)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        std::optional<double> played;
        double progress;
        int percent;
        QString text;
    };
    // Finite values are clamped to 0 through 1, so 1.5 becomes 1, but infinity counts as no
    // progress rather than a full bar. Percentages are cut, not rounded: 0.427 reads 42 and 0.999
    // reads 99, so 100 appears only at the end.
    const Case cases[] = {
        {0.427, 0.427, 42, "42% watched"}, {std::nullopt, 0, 0, "0% watched"},
        {0, 0, 0, "0% watched"},           {1, 1, 100, "100% watched"},
        {1.5, 1, 100, "100% watched"},     {nan, 0, 0, "0% watched"},
        {infinity, 0, 0, "0% watched"},    {-0.2, 0, 0, "0% watched"},
        {0.999, 0.999, 99, "99% watched"},
    };
    for (const Case& c : cases) {
        ORVXMediaModel item = homeItem("p", QStringLiteral("Episode"));
        // Creating the user data first makes the nullopt case a record that exists but lacks a
        // percentage.
        item.userData.emplace();
        item.userData->playedPercentage = c.played;
        const double progress = ContinueWatchingCard::progress(MediaItem(item));
        const QString label = c.played ? QString::number(*c.played) : QStringLiteral("none");
        // NaN equals nothing, itself included, so a NaN that slipped through would fail here.
        EXPECT_DOUBLE_EQ(progress, c.progress) << label.toStdString();
        // The percent and the text are given the clamped progress, not the raw played value.
        EXPECT_EQ(ContinueWatchingCard::percent(progress), c.percent) << label.toStdString();
        EXPECT_EQ(ContinueWatchingCard::progressText(progress), c.text) << label.toStdString();
    }
}

} // namespace
