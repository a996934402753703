/*
 * Drives the danmaku overlay end to end: a fixture server supplies the comments, a
 * DanmakuViewModel loads them and a DanmakuView draws them on a 1920 by 1080 stage. A test calls
 * load(), then report() with a media time, which makes the model fill its active list, and then
 * looks at the resulting items. Two clocks are moved by hand and apart from each other: time
 * decides when the scheduler removes an item, driver how far the views have scrolled.
 */
#include "DanmakuService.h"
#include "DanmakuStage.h"
#include "FakeSchedulerTime.h"

#include "components/ThemeFont.h"
#include "danmaku/DanmakuViewModel.h"
#include "settings/LanguageSettings.h"
#include "support/ManualAnimationDriver.h"
#include "support/StartTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPointer>

#include <memory>

namespace orvane {
namespace {

// One comment as the service sends it: its attribute string and its text.
struct RawComment
{
    // Four comma-separated fields: time in seconds, mode, colour as a decimal number, sender.
    QByteArray attributes;
    QByteArray text;
};

QByteArray answerOf(const QList<RawComment>& comments)
{
    QByteArray body = "{\"count\":" + QByteArray::number(comments.size()) + ",\"comments\":[";
    for (qsizetype i = 0; i < comments.size(); ++i)
        body += (i > 0 ? "," : "") + QByteArray("{\"cid\":") + QByteArray::number(i + 1) + ",\"p\":\"" +
                comments[i].attributes + "\",\"m\":\"" + comments[i].text + "\"}";
    return body + "]}";
}

// A full block: every pixel of the glyph is the comment's colour.
const QByteArray block = "\\u2588\\u2588\\u2588\\u2588";

// The overlay over a real scheduler whose wall clock and removals the test moves by hand;
// the scroll runs on the hand-driven animation clock.
class DanmakuOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::useAsCommentService(server);
        model = std::make_unique<DanmakuViewModel>(LanguageSettings::shared(), time.clock());
        flush();
        stage =
            std::make_unique<test::DanmakuStage>(R"(
Item {
    required property DanmakuViewModel model
    width: 1920; height: 1080
    DanmakuView { objectName: "overlay"; anchors.fill: parent; viewModel: model }
}
)",
                                                 QVariantMap{{"model", QVariant::fromValue(model.get())}});
        ASSERT_NE(stage->root(), nullptr);
    }

    // Delivers the calls queued for the model and nothing else; timers, network and other objects'
    // events wait for processEvents().
    void flush() { QCoreApplication::sendPostedEvents(model.get(), QEvent::MetaCall); }

    void load(const QList<RawComment>& comments)
    {
        server.on("GET", "/api/v2/comment/1", test::jsonAnswer(answerOf(comments)));
        ASSERT_TRUE(test::finish(model->loadDanmaku(DanDanAnime{}, DanDanEpisode{1})));
        ASSERT_EQ(model->comments().size(), comments.size());
    }

    void report(float mediaTime)
    {
        model->updateTime(mediaTime);
        flush();
        QCoreApplication::processEvents();
    }

    // The views on screen, in the order of the items.
    QList<QQuickItem*> views() const
    {
        // The label is a child of the view; the lane, x and y that tests read belong to the
        // parent.
        QList<QQuickItem*> found;
        for (QQuickItem* label : stage->items("danmakuLabel"))
            found.append(label->parentItem());
        return found;
    }

    // Members are destroyed from the bottom up: the stage goes before the model its QML points to,
    // and the model before the server and the clock.
    test::FakeSchedulerTime time;
    test::FixtureHttpServer server;
    test::ManualAnimationDriver driver;
    std::unique_ptr<DanmakuViewModel> model;
    std::unique_ptr<test::DanmakuStage> stage;
};

TEST_F(DanmakuOverlay, CommentsShowInTheirColoursOnTheirLanes)
{
    // All fifteen times lie from 1.0 up to 2.0, as i % 10 wraps 10 to 14 back to 1.0 to 1.4, so
    // one report shows them all. Lanes follow the order of the list, not the times: entry 14, at
    // 1.4, takes lane 14.
    QList<RawComment> comments = {
        {"1.0,1,16777215,u", block}, {"1.1,1,255,u", block}, {"1.2,1,0,u", block}, {"1.3,1,-1,u", block}};
    for (int i = 4; i < 15; ++i)
        comments.append({"1." + QByteArray::number(i % 10) + ",1,65280,u", "lane " + QByteArray::number(i)});
    load(comments);
    report(1.0f);
    ASSERT_EQ(views().size(), 15);
    driver.run(2000); // well inside the stage
    stage->grab("overlay-colours");
    const QImage screen = stage->window().grabWindow().convertToFormat(QImage::Format_RGB32);

    // Lane centres are 35 apart, starting at 50: lane 3 is at 50 + 3 * 35 = 155. The colour -1 in
    // lane 3 comes out white, as its low 24 bits are 0xffffff.
    struct Case
    {
        int lane;
        QRgb colour;
        qreal centreY;
    };
    const Case cases[] = {
        {0, qRgb(255, 255, 255), 50},  {1, qRgb(0, 0, 255), 85},   {2, qRgb(0, 0, 0), 120},
        {3, qRgb(255, 255, 255), 155}, {14, qRgb(0, 255, 0), 540},
    };
    const QList<QQuickItem*> shown = views();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        QQuickItem* view = shown.at(c.lane);
        EXPECT_EQ(view->property("lane").toInt(), c.lane);
        EXPECT_DOUBLE_EQ(view->y(), c.centreY);
        QQuickItem* text = test::findItem(view, "danmakuText");
        const QRectF rect = text->mapRectToScene(text->boundingRect());
        EXPECT_NEAR(rect.center().y(), c.centreY, 1.0);
        // One exact pixel is enough, since smoothed edges mix in the background. The mask drops
        // alpha, and the rect check keeps pixel() inside the grabbed image.
        bool found = false;
        for (int y = int(rect.top()); y < int(rect.bottom()) && !found; ++y) {
            for (int x = int(rect.left()); x < int(rect.right()) && !found; ++x)
                found =
                    screen.rect().contains(x, y) && (screen.pixel(x, y) & 0xffffff) == (c.colour & 0xffffff);
        }
        EXPECT_TRUE(found) << "no pixel of " << std::hex << c.colour;
    }
}

TEST_F(DanmakuOverlay, EveryCommentCrossesFromBeyondTheRightToBeyondTheLeftInTenSeconds)
{
    load({{"1.0,1,16777215,u", "short"},
          {"1.5,5,16777215,u", "a top comment scrolls like the others, however long it is"}});
    report(1.0f);
    const QList<QQuickItem*> shown = views();
    ASSERT_EQ(shown.size(), 2);
    for (QQuickItem* view : shown)
        EXPECT_DOUBLE_EQ(view->x(), 2020);
    driver.run(5000);
    // Halfway from 2020 to -200 is 910. At 2220 units in ten seconds, the tolerance of 25 is about
    // 0.11 s of scroll.
    for (QQuickItem* view : shown)
        EXPECT_NEAR(view->x(), 910, 25);
    driver.run(5000);
    for (QQuickItem* view : shown)
        EXPECT_DOUBLE_EQ(view->x(), -200);
}

TEST_F(DanmakuOverlay, AnItemThatLeavesTakesOnlyItsOwnView)
{
    load({{"1.0,1,16777215,u", "first"}, {"4.0,1,16777215,u", "second"}});
    report(1.0f);
    driver.run(3000);
    time.advance(3.0);
    report(4.0f);
    QList<QQuickItem*> shown = views();
    ASSERT_EQ(shown.size(), 2);
    QQuickItem* second = shown.at(1);
    driver.run(2000);
    const qreal before = second->x();

    // The first is ten seconds old: the scheduler takes it away.
    time.advance(7.5);
    // The first is now at 3.0 + 7.5 = 10.5 s, the second at 7.5 s. The animation clock stood still
    // meanwhile, so the second may not have moved at all.
    QCoreApplication::processEvents();
    shown = views();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0), second);
    EXPECT_DOUBLE_EQ(second->x(), before);
    driver.run(1000);
    EXPECT_LT(second->x(), before) << "it scrolls on";
}

TEST_F(DanmakuOverlay, HiddenCommentsHaveNoViewsAndStartAgainFromTheRight)
{
    load({{"1.0,1,16777215,u", "one"}, {"1.2,1,16777215,u", "two"}});
    report(1.0f);
    driver.run(4000);
    // A QPointer turns null when its view is destroyed, so the comparison below tells a kept view
    // from a rebuilt one.
    const QList<QPointer<QQuickItem>> before = {views().at(0), views().at(1)};
    ASSERT_EQ(before.size(), 2);
    // Shown again while shown: the views stay where they are.
    model->setIsVisible(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(views().size(), 2);
    EXPECT_EQ(views().at(0), before.at(0).data());
    EXPECT_LT(views().at(0)->x(), 2020);

    model->setIsVisible(false);
    // Hiding drops the views at once but leaves the items until the next report. Showing again
    // therefore builds new views for the same two items, back at 2020.
    QCoreApplication::processEvents();
    EXPECT_TRUE(views().isEmpty());
    EXPECT_EQ(model->activeItems()->count(), 2) << "the scheduler empties its list at the next report";

    model->setIsVisible(true);
    QCoreApplication::processEvents();
    const QList<QQuickItem*> shown = views();
    ASSERT_EQ(shown.size(), 2);
    for (QQuickItem* view : shown)
        EXPECT_DOUBLE_EQ(view->x(), 2020);
}

TEST_F(DanmakuOverlay, TheFontIsTheChosenOneOrTheThemeFontAtSixteenMedium)
{
    QQuickItem* overlay = stage->item("overlay");
    model->setFont(QString());
    QFont font = overlay->property("textFont").value<QFont>();
    EXPECT_EQ(font.family(), ThemeFont::shared().themeFontOfSize(16, QFont::Medium).family());
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Medium);

    model->setFont(QStringLiteral("DejaVu Serif"));
    font = overlay->property("textFont").value<QFont>();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.pixelSize(), 16);

    load({{"1.0,1,16777215,u", "x"}});
    report(1.0f);
    ASSERT_EQ(views().size(), 1);
    // The chosen font has to reach the drawn text, not just the overlay's property.
    EXPECT_EQ(test::findItem(views().at(0), "danmakuText")->property("font").value<QFont>().family(),
              QStringLiteral("DejaVu Serif"));
}

TEST_F(DanmakuOverlay, TheLayerTakesNoInput)
{
    // A disabled item gets no mouse or key events, and neither do its children.
    QQuickItem* overlay = stage->item("overlay");
    EXPECT_FALSE(overlay->isEnabled());
    EXPECT_FALSE(overlay->activeFocusOnTab());
}

} // namespace
} // namespace orvane
