#include "CarouselFixtures.h"
#include "QuickStage.h"
#include "components/CarouselController.h"
#include "shell/AppTheme.h"
#include "shell/MediaItem.h"
#include "shell/PageBackground.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace orvane;
using orvane::test::carouselMedia;
using orvane::test::find;
using orvane::test::near;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::solidJpeg;
using orvane::test::waitUntil;

namespace {

QVariantList mediaList(const QList<ORVXMediaModel>& records)
{
    QVariantList list;
    for (const ORVXMediaModel& record : records)
        list.append(QVariant::fromValue(MediaItem(record)));
    return list;
}

QColor ringColour(QQuickItem* card)
{
    QQuickItem* body = read(card, "body").value<QQuickItem*>();
    return read(find(body, "focusRing"), "border").value<QObject*>()->property("color").value<QColor>();
}

} // namespace

class CarouselViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        server.serveBytes("/red.jpg", solidJpeg(1280, 720, red), "image/jpeg");
        server.serveBytes("/green.jpg", solidJpeg(1280, 720, green), "image/jpeg");
        server.serveBytes("/logo.png", logoPng(), "image/png");
    }

    static QByteArray logoPng()
    {
        QImage image(400, 120, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 30; y < 90; ++y)
            for (int x = 0; x < 400; ++x)
                image.setPixelColor(x, y, QColor(240, 240, 240));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QString url(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    // A carousel of three pages over its own theme: red and green backdrops, then none.
    std::unique_ptr<QuickStage> makeStage()
    {
        ORVXMediaModel first = carouselMedia("dune", url("/red.jpg"), "Movie");
        first.title = QStringLiteral("Dune");
        first.productionYear = QStringLiteral("2021");
        first.genres = QStringList{"Science Fiction", "Adventure", "Drama"};
        first.overview = QStringLiteral("A noble family becomes embroiled in a war for control over the "
                                        "galaxy's most valuable asset.");
        first.ratings = QMap<QString, float>{{"imdb", 8.0f}, {"rotten_tomatoes", 83.4f}, {"metascore", 74}};
        ORVXMediaModel second = carouselMedia("arrival", url("/green.jpg"), "Movie");
        second.image->logo = url("/logo.png");
        second.communityRating = 7.6f;
        ORVXMediaModel third = carouselMedia("plain");

        auto stage = std::make_unique<QuickStage>(R"(
Item {
    width: 1920; height: 1080
    property alias carousel: carousel
    property int hostIndex: 0
    CarouselView {
        id: carousel
        objectName: "carousel"
        x: 80; y: 120; width: 1280
        theme: null
        focus: true
        onSelectedIndexChanged: parent.hostIndex = selectedIndex
    }
}
)");
        if (!stage->root())
            return stage;
        auto* view = stage->child("carousel");
        view->setProperty("theme", QVariant::fromValue(&theme));
        view->setProperty("navigator", QVariant::fromValue<QObject*>(&navigator));
        controller = read(view, "controller").value<CarouselController*>();
        ticker = test::useManualTicker(*controller);
        controller->setNetworkAccessManager(&network);
        view->setProperty("recommendationMedias", mediaList({first, second, third}));
        return stage;
    }

    QQuickItem* card(QuickStage& stage, int page) const
    {
        return test::findItem(test::findItem(stage.root(), QStringLiteral("carouselPage%1").arg(page)),
                              QStringLiteral("carouselCard"));
    }

    bool settledOn(int page) const
    {
        return waitUntil([&] {
            return controller->selectedIndex() == page && std::abs(controller->pageOffset() - page) < 1e-6;
        });
    }

    const QColor red{210, 40, 40};
    const QColor green{40, 190, 70};
    test::FixtureHttpServer server;
    AppTheme theme;
    test::RecordingNavigator navigator;
    test::CountingNetwork network;
    CarouselController* controller = nullptr;
    test::ManualTicker* ticker = nullptr;
};

TEST_F(CarouselViewTest, TicksKeysBackgroundsAndEnter)
{
    auto stage = makeStage();
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->ticking()) << "shown in a visible window";
    EXPECT_EQ(controller->count(), 3);
    EXPECT_EQ(stage->child("carouselPanel")->size(), QSizeF(1280, 720));

    // The first page's backdrop tints the theme and shows behind the pages.
    ASSERT_TRUE(waitUntil([&] { return near(theme.style()->bgColor(), red); }));
    auto* background = stage->child("carouselBackground");
    EXPECT_TRUE(waitUntil([&] {
        return read(background, "shownSource").toString() == url("/red.jpg") &&
               read(background, "status").toInt() == 1 && read(background, "opacity").toReal() == 1.0;
    }));
    ASSERT_TRUE(waitUntil([&] { return card(*stage, 0) && card(*stage, 0)->hasActiveFocus(); }));
    EXPECT_EQ(ringColour(card(*stage, 0)), QColor("#34C759"));
    stage->grab("carousel");

    // A tick moves to the next page, the indicator follows and the tint changes.
    ticker->fire();
    EXPECT_EQ(stage->root()->property("hostIndex").toInt(), 1);
    ASSERT_TRUE(settledOn(1));
    EXPECT_TRUE(waitUntil([&] { return near(theme.style()->bgColor(), green); }));
    // Once the new backdrop shows, the one it replaced is let go rather than kept hidden.
    EXPECT_TRUE(waitUntil([&] {
        return read(background, "shownSource").toString() == url("/green.jpg") &&
               read(background, "status").toInt() == 1;
    }));
    EXPECT_EQ(read(find(background, "previousImage"), "source").toUrl(), QUrl());
    QQuickItem* indicator = stage->child("pageIndicator");
    EXPECT_EQ(read(indicator, "current").toInt(), 1);
    EXPECT_TRUE(waitUntil([&] { return card(*stage, 1) && card(*stage, 1)->hasActiveFocus(); }));
    QQuickItem* logo = find(read(card(*stage, 1), "body").value<QQuickItem*>(), "logo");
    EXPECT_TRUE(waitUntil([&] { return read(logo, "status").toInt() == 1; }))
        << "the logo replaces the title";
    stage->grab("carousel-logo");

    // The third page has no backdrop: the tint stays the second page's.
    QTest::keyClick(stage->window(), Qt::Key_Right);
    ASSERT_TRUE(settledOn(2));
    EXPECT_FALSE(
        waitUntil([&] { return !near(theme.style()->bgColor(), green); }, std::chrono::milliseconds(300)));
    QTest::keyClick(stage->window(), Qt::Key_Right);
    EXPECT_EQ(controller->selectedIndex(), 2) << "no page after the last";

    // Back by key: the first page's tint comes back from the cache.
    QTest::keyClick(stage->window(), Qt::Key_Left);
    QTest::keyClick(stage->window(), Qt::Key_Left);
    ASSERT_TRUE(settledOn(0));
    EXPECT_TRUE(near(theme.style()->bgColor(), red));

    // One fetch per backdrop; a second round fetches nothing: colours are kept by address.
    EXPECT_EQ(network.requests, 2);
    for (int i = 0; i < 3; ++i) {
        ticker->fire();
        ASSERT_TRUE(settledOn((i + 1) % 3));
    }
    EXPECT_EQ(network.requests, 2);
    EXPECT_TRUE(near(theme.style()->bgColor(), red)) << "the wrap to the first page passes no other";

    // Enter opens the focused page's item.
    ASSERT_TRUE(settledOn(0));
    QTest::keyClick(stage->window(), Qt::Key_Return);
    ASSERT_EQ(navigator.routes.size(), 1);
    EXPECT_EQ(navigator.routes[0].value<ORVXMediaModel>().id, QStringLiteral("dune"));

    // Hidden, the carousel stops; shown again it restarts with a full period.
    const int starts = ticker->starts;
    stage->child("carousel")->setVisible(false);
    EXPECT_FALSE(controller->ticking());
    stage->child("carousel")->setVisible(true);
    EXPECT_TRUE(controller->ticking());
    EXPECT_EQ(ticker->starts, starts + 1);
}

TEST_F(CarouselViewTest, CardShowsTheItemsTexts)
{
    auto stage = makeStage();
    ASSERT_NE(stage->root(), nullptr);
    QQuickItem* body = read(card(*stage, 0), "body").value<QQuickItem*>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(read(find(body, "titleText"), "text").toString(), "Dune");
    EXPECT_EQ(read(find(body, "titleText"), "font").value<QFont>().pixelSize(), 56);
    EXPECT_EQ(read(find(body, "metadataLine"), "text").toString(),
              QStringLiteral("2021 \u00B7 Science Fiction, Adventure"));
    EXPECT_TRUE(read(find(body, "overview"), "visible").toBool());
    EXPECT_EQ(read(find(body, "overview"), "textFormat").toInt(), int(Qt::PlainText));
    QQuickItem* row = find(body, "ratingRow");
    QStringList values;
    for (QQuickItem* badge : row->childItems())
        if (badge->property("value").isValid())
            values.append(badge->property("value").toString());
    EXPECT_EQ(values, (QStringList{"8.0", "83%", "74.0"}));
    // The card's content sits at the bottom of the page, inside its padding.
    QQuickItem* content = find(body, "cardContent");
    EXPECT_NEAR(content->y() + content->height(), 720 - 8 - 22, 0.5);
    stage->grab("carousel-card");

    // Without a year or an overview the card shows the title and one TMDB badge.
    for (int page : {1, 2}) {
        ticker->fire();
        ASSERT_TRUE(settledOn(page));
    }
    QQuickItem* third = read(card(*stage, 2), "body").value<QQuickItem*>();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(read(find(third, "titleText"), "visible").toBool());
    EXPECT_FALSE(read(find(third, "metadataLine"), "visible").toBool());
    EXPECT_FALSE(read(find(third, "overview"), "visible").toBool());
}

// The home page gives the carousel its items before its height (which follows the column
// beside it): the carousel makes the page in view only, and once sized its (unseen) highlight
// takes the page's size at once instead of growing over seconds of frames.
TEST_F(CarouselViewTest, ItemsBeforeASizeMakeOnlyThePageInView)
{
    auto stage = makeStage();
    ASSERT_NE(stage->root(), nullptr);
    QQuickItem* view = stage->child("carousel");
    QQuickItem* pages = stage->child("carouselPages");
    view->setHeight(0);
    QList<ORVXMediaModel> records;
    for (int i = 0; i < 8; ++i)
        records.append(carouselMedia(QStringLiteral("page%1").arg(i)));
    view->setProperty("recommendationMedias", mediaList(records));
    QCoreApplication::processEvents();
    int made = 0;
    for (int i = 0; i < 8; ++i)
        made += test::findItem(stage->root(), QStringLiteral("carouselPage%1").arg(i)) != nullptr;
    EXPECT_EQ(made, 1);

    view->setHeight(720);
    ASSERT_TRUE(waitUntil([&] { return card(*stage, 0) && card(*stage, 0)->width() == 1280; }));
    auto* highlight = read(pages, "highlightItem").value<QQuickItem*>();
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->width(), 1280);
}

// Once drawn, the carousel keeps the page in view and one page on each side, each with its
// logo and texts, drawn only while a turn shows them; a page further away is made when the
// turn toward it ends.
TEST_F(CarouselViewTest, KeepsOnePageOnEachSide)
{
    auto stage = makeStage();
    ASSERT_NE(stage->root(), nullptr);
    QList<ORVXMediaModel> records;
    for (int i = 0; i < 6; ++i)
        records.append(carouselMedia(QStringLiteral("page%1").arg(i)));
    stage->child("carousel")->setProperty("recommendationMedias", mediaList(records));
    const auto made = [&] {
        QList<int> pages;
        for (int i = 0; i < 6; ++i)
            if (card(*stage, i))
                pages.append(i);
        return pages;
    };
    const auto madeAre = [&](const QList<int>& pages) { return waitUntil([&] { return made() == pages; }); };
    // Of those, the page in view alone is drawn until a turn brings another in.
    const auto shown = [&] {
        QList<int> pages;
        for (int i = 0; i < 6; ++i)
            if (card(*stage, i) && card(*stage, i)->isVisible())
                pages.append(i);
        return pages;
    };
    ASSERT_TRUE(waitUntil([&] { return read(stage->child("carousel"), "drawn").toBool(); }));
    EXPECT_TRUE(madeAre({0, 1})) << "made: " << testing::PrintToString(made());
    EXPECT_EQ(shown(), QList<int>{0});
    for (int page : {1, 2}) {
        ticker->fire();
        EXPECT_EQ(shown(), (QList<int>{page - 1, page})) << "both drawn as the turn starts";
        ASSERT_TRUE(settledOn(page));
        EXPECT_TRUE(madeAre({page - 1, page, page + 1})) << "made: " << testing::PrintToString(made());
        EXPECT_EQ(shown(), QList<int>{page});
        EXPECT_TRUE(card(*stage, page)->hasActiveFocus());
    }
    QTest::keyClick(stage->window(), Qt::Key_Left);
    ASSERT_TRUE(settledOn(1));
    EXPECT_TRUE(madeAre({0, 1, 2})) << "made: " << testing::PrintToString(made());
}

TEST_F(CarouselViewTest, NoItemsShowOnlyTheBackground)
{
    auto stage = makeStage();
    ASSERT_NE(stage->root(), nullptr);
    stage->child("carousel")->setProperty("recommendationMedias", QVariantList());
    EXPECT_EQ(controller->count(), 0);
    EXPECT_FALSE(stage->child("pageIndicator")->isVisible());
    ticker->fire();
    EXPECT_EQ(controller->selectedIndex(), 0);
    EXPECT_EQ(stage->child("carouselPages")->property("count").toInt(), 0);
}
