/*
 * Checks how media records turn into carousel items and card texts, and how the controller chooses
 * its page from ticks, scroll reports and direct selection. Paging runs on a hand-fired ticker, so
 * the page moves on a tick only when a test calls fire(), and its outcome can be read on the next
 * line. Background tests fetch pictures from a loopback server instead, so they wait for requests
 * and then watch the theme's style object. Both fixtures hand over theme and ticker before the
 * media list, so the controller is fully wired when its pages arrive.
 */
#include "components/CarouselController.h"
#include "CarouselFixtures.h"
#include "components/CarouselCardText.h"
#include "components/CarouselItem.h"
#include "components/SystemColor.h"
#include "shell/AppTheme.h"
#include "shell/PageBackground.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <limits>

using namespace orvane;
using orvane::test::carouselMedia;
using orvane::test::ManualTicker;
using orvane::test::near;
using orvane::test::solidJpeg;
using orvane::test::useManualTicker;
using orvane::test::waitUntil;

namespace {

// Ids run from m0 upward and no page has a backdrop. Two calls with the same count give records
// with equal fields but separately allocated image objects.
QList<ORVXMediaModel> pagesOf(int count)
{
    QList<ORVXMediaModel> medias;
    for (int i = 0; i < count; ++i)
        medias.append(carouselMedia(QStringLiteral("m%1").arg(i)));
    return medias;
}

} // namespace

TEST(CarouselItem, ConvertsTheRecordWithFallbackTextsAndGradients)
{
    ORVXMediaModel bare;
    const CarouselItem empty(bare);
    // The keys' texts from the app's string table.
    EXPECT_EQ(empty.title, "Untitled");
    EXPECT_EQ(empty.subtitle, "Recommended for you");
    EXPECT_EQ(empty.description, "From Orvane's recommendations");
    EXPECT_EQ(empty.backdrop, "");
    EXPECT_EQ(empty.logo, "");
    EXPECT_EQ(empty.gradientColors, (QList<QColor>{SystemColor::purple(), SystemColor::pink()}));
    ASSERT_TRUE(empty.media());

    // The type is matched exactly and with case: "Movie" gets red, while "movie" falls back to
    // purple just like the unlisted "Season". The subtitle repeats the type as given, even for
    // those fallbacks.
    const struct
    {
        const char* type;
        QColor first;
    } gradients[] = {{"Movie", SystemColor::red()},
                     {"Series", SystemColor::blue()},
                     {"Episode", SystemColor::green()},
                     {"movie", SystemColor::purple()},
                     {"Season", SystemColor::purple()}};
    for (const auto& row : gradients) {
        const CarouselItem item(carouselMedia("x", "http://127.0.0.1/b.jpg", QString::fromLatin1(row.type)));
        // value(0) gives an invalid colour for an empty list, so a missing gradient fails the
        // comparison instead of reading out of bounds.
        EXPECT_EQ(item.gradientColors.value(0), row.first) << row.type;
        EXPECT_EQ(item.subtitle, row.type);
        EXPECT_EQ(item.backdrop, "http://127.0.0.1/b.jpg");
    }

    // An item can carry any value in its ref, so callers must expect a null media() when that
    // value is not a media record.
    CarouselItem foreign;
    foreign.ref = QStringLiteral("not a media record");
    EXPECT_FALSE(foreign.media());
}

TEST(CarouselCardText, MetadataOverviewAndRatingRow)
{
    ORVXMediaModel media;
    EXPECT_FALSE(carouselcard::metadataLine(nullptr));
    EXPECT_FALSE(carouselcard::overview(nullptr));

    const struct
    {
        std::optional<QString> year;
        std::optional<QStringList> genres;
        std::optional<QString> line;
    } lines[] = {
        {"2021", QStringList{"Drama", "Crime", "Thriller"}, QStringLiteral("2021 \u00B7 Drama, Crime")},
        {"2021", std::nullopt, QStringLiteral("2021")},
        {"2021", QStringList{}, QStringLiteral("2021")},
        {std::nullopt, QStringList{"Drama"}, std::nullopt},
        {"", QStringList{"Drama"}, QStringLiteral(" \u00B7 Drama")},
    };
    for (const auto& row : lines) {
        media.productionYear = row.year;
        media.genres = row.genres;
        EXPECT_EQ(carouselcard::metadataLine(&media), row.line) << row.year.value_or("(none)").toStdString();
    }

    media.overview = QStringLiteral(" ");
    EXPECT_EQ(carouselcard::overview(&media), QStringLiteral(" ")) << "a space is an overview";
    // An empty text counts as no overview, but nothing is trimmed, which is why the single space
    // above is kept.
    media.overview = QString();
    EXPECT_FALSE(carouselcard::overview(&media));

    // Joins icon and value into one string per badge, so a comparison covers the order of the
    // badges as well as their content.
    const auto badges = [](const ORVXMediaModel* record) {
        QStringList shown;
        for (const RatingIndicator& badge : carouselcard::ratingBadges(record))
            shown.append(badge.icon + u'=' + badge.value);
        return shown;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A non-empty ratings map wins over the community rating, even when none of its keys has a
    // badge: letterboxd alone shows nothing. Only an empty or absent map falls back to one TMDB
    // badge, with 0.0 when there is no community rating either. Values show one decimal, except
    // rotten_tomatoes, which is cut to a whole percent: 92.6 becomes 92%. Infinity, NaN and 1e20
    // have no usable whole number, so that badge is left out while others, such as trakt, remain.
    const struct
    {
        std::optional<QMap<QString, float>> ratings;
        std::optional<float> community;
        QStringList shown;
    } rows[] = {
        {QMap<QString, float>{{"metascore", 71}, {"imdb", 7.9f}},
         6.0f,
         {"logo_imdb=7.9", "logo_metascore=71.0"}},
        {QMap<QString, float>{{"letterboxd", 4.1f}}, 6.0f, {}},
        {QMap<QString, float>{}, 6.4f, {"logo_tmdb=6.4"}},
        {std::nullopt, std::nullopt, {"logo_tmdb=0.0"}},
        {QMap<QString, float>{{"rotten_tomatoes", 92.6f}}, 0.0f, {"logo_rt=92%"}},
        {QMap<QString, float>{{"rotten_tomatoes", inf}, {"trakt", 8.0f}}, 0.0f, {"logo_tracktv=8.0"}},
        {QMap<QString, float>{{"rotten_tomatoes", -inf}}, 0.0f, {}},
        {QMap<QString, float>{{"rotten_tomatoes", std::numeric_limits<float>::quiet_NaN()}}, 0.0f, {}},
        {QMap<QString, float>{{"rotten_tomatoes", 1e20f}}, 0.0f, {}},
        {QMap<QString, float>{{"tmdb", 7.0f}, {"trakt", 6.5f}, {"imdb", 8.1f}},
         0.0f,
         {"logo_imdb=8.1", "logo_tmdb=7.0", "logo_tracktv=6.5"}},
    };
    for (const auto& row : rows) {
        media.ratings = row.ratings;
        media.communityRating = row.community;
        EXPECT_EQ(badges(&media), row.shown) << row.shown.join(',').toStdString();
    }
    EXPECT_EQ(badges(nullptr), QStringList{"logo_tmdb=0.0"}) << "no media: one TMDB badge with 0";
}

class CarouselTicks : public testing::Test
{
protected:
    void SetUp() override
    {
        // The controller owns the ticker, so this raw pointer is good only as long as the carousel
        // keeps it. Nothing calls setShown here, so each test starts with a hidden carousel.
        ticker = useManualTicker(carousel);
        carousel.setTheme(&theme);
        carousel.setMediaList(pagesOf(3));
    }

    // Declared before the carousel so that it is destroyed after it; the controller is given its
    // address.
    AppTheme theme;
    CarouselController carousel;
    ManualTicker* ticker = nullptr;
};

TEST_F(CarouselTicks, AdvancesThroughThePagesAndWraps)
{
    carousel.setShown(true);
    ASSERT_TRUE(ticker->active);
    EXPECT_EQ(ticker->lastPeriod, std::chrono::seconds(5));
    QList<int> scrolls;
    // The view is expected to follow this signal, so each tick must request exactly the page it
    // selected.
    QObject::connect(&carousel, &CarouselController::scrollRequested,
                     [&](int page) { scrolls.append(page); });

    QList<int> pages;
    // Four ticks over three pages pass the end once: 0 to 1, 2, back to 0, then 1.
    for (int i = 0; i < 4; ++i) {
        ticker->fire();
        pages.append(carousel.selectedIndex());
        // The view arrives at the page.
        carousel.reportScroll(1000.0 * carousel.selectedIndex(), 1000);
    }
    EXPECT_EQ(pages, (QList<int>{1, 2, 0, 1}));
    EXPECT_EQ(scrolls, pages);
}

TEST_F(CarouselTicks, IndexBeyondThePagesAndNoPagesGoToTheFirst)
{
    carousel.setSelectedIndex(7);
    // The next page has to be checked against the count, since a plain remainder, (7 + 1) % 3,
    // would give 2. The manual ticker emits even while it is stopped, so the carousel need not be
    // shown.
    ticker->fire();
    EXPECT_EQ(carousel.selectedIndex(), 0);

    // With no pages a remainder by the count would divide by zero; the tick has to settle on 0
    // instead.
    carousel.setMediaList({});
    carousel.setSelectedIndex(2);
    ticker->fire();
    EXPECT_EQ(carousel.selectedIndex(), 0);
    EXPECT_EQ(carousel.count(), 0);
}

TEST_F(CarouselTicks, ScrollPositionChoosesThePageByTruncation)
{
    // The offset is contentX / width and the page is its whole part, so 1.999 is still page 1. A
    // width of 0 acts as 1, giving 300 for the last row, and that page is not limited to the three
    // that exist.
    const struct
    {
        qreal contentX;
        qreal width;
        qreal offset;
        int page;
    } rows[] = {{0, 1000, 0, 0},    {990, 1000, 0.99, 0},   {1500, 1000, 1.5, 1},
                {2000, 1000, 2, 2}, {1999, 1000, 1.999, 1}, {300, 0, 300, 300}};
    for (const auto& row : rows) {
        carousel.reportScroll(row.contentX, row.width);
        EXPECT_DOUBLE_EQ(carousel.pageOffset(), row.offset) << row.contentX;
        EXPECT_EQ(carousel.selectedIndex(), row.page) << row.contentX;
    }
}

TEST_F(CarouselTicks, AnAdvanceKeepsItsPageWhileTheScrollPassesOthers)
{
    carousel.reportScroll(1000, 1000);
    ticker->fire();
    ASSERT_EQ(carousel.selectedIndex(), 2);
    // By truncation 1.4 would mean page 1, which would undo the tick's choice halfway through its
    // own animation. The offset still follows the real position.
    carousel.reportScroll(1400, 1000);
    EXPECT_EQ(carousel.selectedIndex(), 2) << "still moving to the page the tick chose";
    EXPECT_DOUBLE_EQ(carousel.pageOffset(), 1.4);
    carousel.reportScroll(2000, 1000);
    EXPECT_EQ(carousel.selectedIndex(), 2);

    // A viewer's swipe counts at once, even in the middle of an advance.
    ticker->fire();
    // The third argument marks the scroll as the viewer's. The tick before it chose page 0, and
    // 1.5 now truncates to page 1 without waiting for that advance to finish.
    carousel.reportScroll(1500, 1000, true);
    EXPECT_EQ(carousel.selectedIndex(), 1);
}

TEST_F(CarouselTicks, RunsOnlyWhileShownAndAllowedAndEachStartIsAFullPeriod)
{
    EXPECT_FALSE(carousel.ticking()) << "nothing ticks before the carousel is shown";
    carousel.setShown(true);
    EXPECT_TRUE(carousel.ticking());
    EXPECT_EQ(ticker->starts, 1);

    theme.setAllowUpdateBackground(false);
    EXPECT_FALSE(carousel.ticking()) << "a page pushed above the home page";
    theme.setAllowUpdateBackground(true);
    EXPECT_TRUE(carousel.ticking());
    // Counting calls to start() shows that the ticker is started anew, not resumed with the time
    // it had left.
    EXPECT_EQ(ticker->starts, 2) << "back at the root: a fresh 5 s period";

    carousel.setShown(false);
    EXPECT_FALSE(carousel.ticking());
    carousel.setShown(true);
    EXPECT_EQ(ticker->starts, 3);

    // Ticking needs both conditions, so each is now switched on while the other is off.
    carousel.setShown(false);
    theme.setAllowUpdateBackground(false);
    theme.setAllowUpdateBackground(true);
    EXPECT_FALSE(carousel.ticking()) << "the flag alone does not start a hidden carousel";
    theme.setAllowUpdateBackground(false);
    carousel.setShown(true);
    EXPECT_FALSE(carousel.ticking()) << "shown again while a page is pushed above it";
}

TEST_F(CarouselTicks, TheSameRecordsAgainKeepThePages)
{
    carousel.setSelectedIndex(2);
    QSignalSpy replaced(&carousel, &CarouselController::mediasChanged);
    // The home load bringing back what the stored rows showed: nothing is made again.
    carousel.setMediaList(pagesOf(3));
    // The new records hold different image pointers, so the comparison must look at their
    // contents. Keeping the pages also keeps the selection at 2.
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(carousel.count(), 3);
    EXPECT_EQ(carousel.selectedIndex(), 2);

    // Any field of any record changed, or another count, replaces the pages.
    QList<ORVXMediaModel> changed = pagesOf(3);
    changed[1].overview = QStringLiteral("A new overview");
    carousel.setMediaList(changed);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(carousel.itemAt(1).description, QStringLiteral("A new overview"));
    carousel.setMediaList(pagesOf(2));
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_EQ(carousel.count(), 2);
}

TEST_F(CarouselTicks, OpensOnlyMediaPagesThroughTheNavigator)
{
    test::RecordingNavigator navigator;
    carousel.open(1);
    carousel.setNavigator(&navigator);
    carousel.open(1);
    carousel.open(5);
    carousel.open(-1);
    // One route from four calls: opening without a navigator, past the last page and at -1 are all
    // ignored.
    ASSERT_EQ(navigator.routes.size(), 1);
    // The type is checked first because value() would quietly return a default record for a route
    // of another type.
    ASSERT_EQ(navigator.routes[0].metaType(), QMetaType::fromType<ORVXMediaModel>());
    EXPECT_EQ(navigator.routes[0].value<ORVXMediaModel>().id, QStringLiteral("m1"));
}

// Backdrops from a loopback server: one solid colour per page.
class CarouselBackgrounds : public testing::Test
{
protected:
    void SetUp() override
    {
        server.serveBytes("/red.jpg", solidJpeg(640, 360, red), "image/jpeg");
        server.serveBytes("/blue.jpg", solidJpeg(640, 360, blue), "image/jpeg");
        // Served successfully as a JPEG but impossible to decode, which sets it apart from
        // /missing.jpg, an address the server was given no content for.
        server.serveBytes("/broken.jpg", "not a picture", "image/jpeg");
        carousel.setNetworkAccessManager(&network);
        carousel.setTheme(&theme);
        useManualTicker(carousel);
        // Pages 0 and 1 have good pictures; 2 has no backdrop, 3 does not decode, 4 is not served
        // and 5 is a local file address. The tests below pick pages by these positions.
        carousel.setMediaList({carouselMedia("a", url("/red.jpg")), carouselMedia("b", url("/blue.jpg")),
                               carouselMedia("c"), carouselMedia("d", url("/broken.jpg")),
                               carouselMedia("e", url("/missing.jpg")),
                               carouselMedia("f", "file:///etc/passwd")});
    }

    QString url(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }
    // Reads the style anew on each call, because the theme puts a different style object in place
    // when the background changes.
    QColor tint() const { return theme.style()->bgColor(); }
    bool tintedWith(const QColor& colour) const
    {
        return waitUntil([&] { return near(tint(), colour); }, std::chrono::seconds(10));
    }

    const QColor red{200, 30, 40};
    const QColor blue{20, 60, 210};
    test::FixtureHttpServer server;
    QNetworkAccessManager network;
    AppTheme theme;
    CarouselController carousel;
};

TEST_F(CarouselBackgrounds, SelectedPageTintsTheThemeAndComesBackFromTheCache)
{
    carousel.loadBackground(0);
    ASSERT_TRUE(tintedWith(red));
    // near() compares only red, green and blue, so the opacity needs its own check.
    EXPECT_NEAR(tint().alphaF(), 0.85, 0.001);
    EXPECT_EQ(theme.style()->bgImage(), QUrl(url("/red.jpg")));

    // The next page's background is prepared while another page is selected: kept, not shown.
    carousel.loadBackground(1);
    ASSERT_TRUE(server.waitForRequests(2));
    const PageBackground* before = theme.style();
    // Waits for a change that must not come, giving the finished picture time to be decoded and
    // wrongly applied.
    EXPECT_FALSE(waitUntil([&] { return theme.style() != before; }, std::chrono::milliseconds(300)));
    EXPECT_TRUE(near(tint(), red));

    // Selecting it shows it at once from the cache, and so does coming back.
    carousel.setSelectedIndex(1);
    // Checked without waiting: a colour already known has to be applied within setSelectedIndex
    // itself.
    EXPECT_TRUE(near(tint(), blue));
    carousel.setSelectedIndex(0);
    EXPECT_TRUE(near(tint(), red));

    // Pages seen again cost no request: the colour is kept by address.
    const qsizetype requests = server.requestCount();
    carousel.loadBackground(0);
    carousel.loadBackground(1);
    EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(CarouselBackgrounds, PagesWithoutAUsableBackdropKeepTheCurrentBackground)
{
    carousel.loadBackground(0);
    ASSERT_TRUE(tintedWith(red));
    const PageBackground* tinted = theme.style();
    for (int page : {2, 3, 4, 5}) {
        // Selected before loading, because the background of a page that is not selected would not
        // be shown in any case.
        carousel.setSelectedIndex(page);
        carousel.loadBackground(page);
    }
    // The broken and the missing pictures are fetched and come to nothing; the file is never read.
    ASSERT_TRUE(waitUntil([&] {
        return server.requestsTo("/broken.jpg").size() == 1 && server.requestsTo("/missing.jpg").size() == 1;
    }));
    EXPECT_FALSE(waitUntil([&] { return theme.style() != tinted; }, std::chrono::milliseconds(300)));
    // The three are red, broken and missing; the page without a backdrop and the file address
    // cause no request.
    EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(CarouselBackgrounds, BackgroundsOfReplacedItemsAreDropped)
{
    // Page 1 is selected so that its background would be shown on arrival; only the replacement of
    // the items can keep it away.
    carousel.setSelectedIndex(1);
    carousel.loadBackground(1);
    // The host replaces the items while the backdrop is on its way.
    carousel.setMediaList({carouselMedia("z")});
    ASSERT_TRUE(server.waitForRequests(1));
    const PageBackground* before = theme.style();
    EXPECT_FALSE(waitUntil([&] { return theme.style() != before; }, std::chrono::milliseconds(500)));
    // The list now has one item, so 1 is past its end and -1 before its start. Page 0 exists but
    // has no backdrop, so the style object must stay the same through all three calls.
    carousel.loadBackground(1);
    carousel.loadBackground(-1);
    carousel.setSelectedIndex(0);
    EXPECT_EQ(theme.style(), before);
}

#include "moc_CarouselFixtures.cpp"
