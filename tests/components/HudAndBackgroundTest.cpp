/*
 * Drives two QML items, the error HUD and the page background, on an offscreen QuickStage and
 * reads their state back through object names and properties. The HUD tests flip the root's error
 * flag and put a ManualClock in place of real time, so a dismissal comes due only when a test
 * advances the clock. The background test swaps the background type and colours on one view and
 * looks at the layer that is then drawn. Slides, fades and layout still run on the event loop, so
 * those checks wait with waitUntil, while plain bindings are read at once.
 */
#include "QuickStage.h"
#include "components/DismissalClock.h"
#include "shell/PageBackground.h"
#include "support/ManualClock.h"
#include "support/QmlWarnings.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QJSValue>

#include <map>
#include <utility>

using namespace orvane;
using orvane::test::find;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

using test::ManualClock;

// The flag belongs to the root: the HUD shows while root.error is true and, when its delay runs
// out, asks through dismissRequested, whose handler here clears the flag. The tests can therefore
// watch root.error to see a dismissal. The message is 8 characters long, a number the delay in the
// first test depends on.
constexpr auto hudStage = R"(
Rectangle {
    id: root
    width: 1920; height: 1080
    color: "#10141c"
    property bool error: false
    property string message: "用户名或密码错误"
    ErrorHUD {
        objectName: "form"
        anchors.fill: parent
        isShowing: root.error
        message: root.message
        onDismissRequested: root.error = false
        Text { x: 200; y: 200; text: "Sign in"; color: "white"; font.pixelSize: 48 }
    }
}
)";

} // namespace

TEST(ErrorHUD, EachShowingLastsItsFullDelay)
{
    // Declared before the stage so that it is destroyed after it, as the form keeps a pointer to
    // this clock.
    ManualClock clock;
    QuickStage stage(hudStage);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* form = stage.child("form");
    // The clock goes in before the error flag is raised, so the first dismissal is already
    // scheduled on it.
    form->setProperty("clock", QVariant::fromValue<QObject*>(&clock));
    QQuickItem* hud = stage.child("errorHud");
    QObject* root = stage.root();

    // A flag that stays false adds nothing and schedules nothing.
    EXPECT_FALSE(read(hud, "presented").toBool());
    EXPECT_EQ(clock.pending(), 0u);

    root->setProperty("error", true);
    EXPECT_TRUE(read(hud, "presented").toBool());
    EXPECT_EQ(clock.pending(), 1u);
    // 4 s and a second per 15 characters to read the 8 of the message.
    const double delay = 4.0 + 8.0 / 15;
    // advanceTo takes a point in time, not a step. The delay is 4 + 8 / 15, about 4.53 s, so the
    // HUD must still be up at 4.48 and gone at 4.53.
    clock.advanceTo(delay - 0.05);
    EXPECT_TRUE(root->property("error").toBool());
    clock.advanceTo(delay);
    EXPECT_FALSE(root->property("error").toBool()) << "gone after 4 s and the reading time";

    // Cleared and shown again before the first delay ran out: the second showing still
    // lasts its full delay.
    root->setProperty("error", true); // at 4.5
    clock.advanceTo(5);
    root->setProperty("error", false); // the owner clears early
    // Clearing the flag early takes the scheduled dismissal off the clock instead of leaving it to
    // fire during a later showing.
    EXPECT_EQ(clock.pending(), 0u);
    clock.advanceTo(6);
    root->setProperty("error", true);
    clock.advanceTo(9);
    EXPECT_TRUE(root->property("error").toBool()) << "the first showing's delay does not cut this one";
    // The showing cleared at 5 began at about 4.53 and would have ended at about 9.07. This step
    // goes to about 10.48, past that moment, and the HUD shown at 6 must still be up; its own end
    // is at about 10.53.
    clock.advanceTo(6 + delay - 0.05);
    EXPECT_TRUE(root->property("error").toBool());
    clock.advanceTo(6 + delay);
    EXPECT_FALSE(root->property("error").toBool());
}

TEST(ErrorHUD, CardLooksAndWrapsWithinItsContainer)
{
    // Starts collecting before the stage is loaded, so binding loops reported while the QML is
    // being created count as well.
    const test::QmlWarnings warnings;
    ManualClock clock;
    QuickStage stage(hudStage);
    ASSERT_NE(stage.root(), nullptr);
    // No step of this test advances the clock, so the HUD does not dismiss itself however long the
    // waits below take.
    stage.child("form")->setProperty("clock", QVariant::fromValue<QObject*>(&clock));
    QQuickItem* hud = stage.child("errorHud");
    stage.root()->setProperty("error", true);
    // Looked up after the flag is raised, because the card is made for a showing and dropped
    // afterwards.
    QQuickItem* card = stage.child("hudCard");
    ASSERT_NE(card, nullptr);
    QQuickItem* panel = stage.child("hudPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(read(panel, "radius").toReal(), 12);
    const QColor red = read(panel, "color").value<QColor>();
    EXPECT_NEAR(red.alphaF(), 0.9, 0.01);
    EXPECT_GT(red.red(), 200);
    EXPECT_EQ(read(stage.child("hudIcon"), "name").toString(), "xmark.circle.fill");
    EXPECT_EQ(read(stage.child("hudMessage"), "textFormat").toInt(), Qt::PlainText);
    EXPECT_NEAR(card->y() + card->height() / 2, hud->height() / 2, 1) << "vertically centred";
    EXPECT_GE(read(stage.child("hudMessage"), "font").value<QFont>().pixelSize(), 28)
        << "read from across the room";
    // The fade-in runs in real time; waiting for full opacity keeps the saved picture from
    // catching the card half transparent.
    ASSERT_TRUE(
        waitUntil([&] { return read(read(card, "item").value<QObject*>(), "opacity").toReal() == 1; }));
    stage.grab("error-hud");

    // The card's padding is the same on either side of its content, one line or wrapped.
    const auto paddings = [&] {
        // Both edges are measured in the content's own coordinates: the icon's left edge gives the
        // left padding, and the content's width less the message's right edge gives the right one.
        // The content is read afresh at each call, since the layout changes between calls.
        const auto* content = read(card, "item").value<QQuickItem*>();
        QQuickItem* message = stage.child("hudMessage");
        const qreal left = stage.child("hudIcon")->mapToItem(content, QPointF()).x();
        const qreal right = content->width() - message->mapToItem(content, QPointF(message->width(), 0)).x();
        EXPECT_LE(read(message, "contentWidth").toReal(), message->width()) << "the text stays in its item";
        return std::pair(left, right);
    };
    EXPECT_EQ(paddings(), std::pair(20.0, 20.0)) << "one line";

    const qreal oneLine = card->height();
    // Each of the 400 letters becomes "word ", which makes 2000 characters with spaces to break
    // at, far too long for one line.
    stage.root()->setProperty("message", QString(400, QLatin1Char('x')).replace(QLatin1Char('x'), "word "));
    // Rows lay out when the window polishes, before the next frame.
    EXPECT_TRUE(waitUntil([&] { return card->height() > oneLine; }))
        << "a long message wraps and the card grows";
    EXPECT_LE(card->width(), hud->width() - 48);
    EXPECT_EQ(paddings(), std::pair(20.0, 20.0)) << "wrapped";
    stage.grab("error-hud-wrapped");

    stage.root()->setProperty("message", QString());
    EXPECT_TRUE(read(hud, "presented").toBool()) << "an empty message still shows the card";
    EXPECT_EQ(read(stage.child("hudIcon"), "visible").toBool(), true);

    // A form's message goes low on the screen, off the fields it speaks of.
    stage.child("form")->setProperty("low", true);
    // With low set, the card's bottom edge must settle 96 pixels above the bottom of the HUD, to
    // within a pixel.
    EXPECT_TRUE(waitUntil([&] { return qAbs(card->y() + card->height() - (hud->height() - 96)) <= 1; }));

    // Cleared, the card slides out and goes; shown again, it comes back. The card is made and
    // dropped without a binding loop.
    stage.root()->setProperty("error", false);
    // The presented flag can outlast the cleared error flag while the card slides out, so its fall
    // is waited for. On the next showing it must rise at once.
    EXPECT_TRUE(waitUntil([&] { return !read(hud, "presented").toBool(); }));
    stage.root()->setProperty("error", true);
    EXPECT_TRUE(read(hud, "presented").toBool());
    // Read last, so it covers loading, wrapping, moving low, hiding and showing again. Other
    // warnings do not fail the test.
    const QStringList loops = warnings.all().filter(QStringLiteral("Binding loop"));
    EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();
}

TEST(PageBackgroundView, DrawsByTheBackgroundType)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    property alias view: view
    PageBackgroundView { id: view; objectName: "view"; anchors.fill: parent }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    PageBackground background;
    background.setBgColor(QColor(200, 40, 40));
    QQuickItem* view = stage.child("view");
    view->setProperty("background", QVariant::fromValue<QObject*>(&background));
    // What the background draws now (a replaced layer lingers until the event loop runs).
    const auto drawnLayer = [&](const char* name) {
        auto* drawn = read(stage.child("backgroundLayer"), "item").value<QQuickItem*>();
        return drawn && drawn->objectName() == QLatin1String(name) ? drawn
               : drawn ? drawn->findChild<QQuickItem*>(QString::fromLatin1(name))
                       : nullptr;
    };
    // Opaque: hides what lies under the page. The software scene graph draws the picture and
    // the material over it, both see-through.
    const struct
    {
        const char* type;
        const char* layer;
        bool opaque;
    } cases[] = {{"image", "backgroundImage", false},
                 {"color", "backgroundColor", false},
                 {"none", "plainBackground", true},
                 {"sepia", "plainBackground", true}};
    // "sepia" stands for an unknown type and must fall back to the plain background. The material
    // belongs to the image and the colour only; over a plain background it must be absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        view->setProperty("backgroundType", QString::fromLatin1(c.type));
        QQuickItem* layer = stage.child("backgroundLayer");
        QQuickItem* drawn = read(layer, "item").value<QQuickItem*>();
        ASSERT_NE(drawn, nullptr);
        const bool direct = drawn->objectName() == QLatin1String(c.layer);
        EXPECT_TRUE(direct || drawn->findChild<QQuickItem*>(QString::fromLatin1(c.layer)));
        EXPECT_EQ(drawn->findChild<QQuickItem*>("material") != nullptr,
                  std::string(c.type) == "image" || std::string(c.type) == "color");
        EXPECT_EQ(read(view, "opaque").toBool(), c.opaque);
    }
    view->setProperty("backgroundType", QStringLiteral("none"));
    // Being opaque depends on the plain colour's alpha as well as on the type: at alpha 200 the
    // page beneath shows through, and the same colour at 255 hides it again.
    view->setProperty("plainColor", QColor(16, 20, 28, 200));
    EXPECT_FALSE(read(view, "opaque").toBool()) << "a see-through plain colour";
    view->setProperty("plainColor", QColor(16, 20, 28));
    EXPECT_TRUE(read(view, "opaque").toBool());
    view->setProperty("backgroundType", QStringLiteral("color"));
    const QColor drawn = read(drawnLayer("backgroundColor"), "color").value<QColor>();
    EXPECT_NEAR(drawn.alphaF(), 0.95, 0.01);
    // The 0.95 must scale the colour's own alpha and not replace it: an opaque colour is drawn at
    // 0.95, while a transparent one stays at 0.
    background.setBgColor(Qt::transparent);
    EXPECT_EQ(read(drawnLayer("backgroundColor"), "color").value<QColor>().alpha(), 0)
        << "a fresh background's clear colour leaves only the material";
    view->setProperty("backgroundType", QStringLiteral("image"));
    // No picture was set on this background, so the view must show the default one.
    EXPECT_EQ(read(drawnLayer("backgroundImage"), "source").toUrl(), PageBackground::defaultImage());
    EXPECT_NEAR(read(drawnLayer("backgroundImage"), "opacity").toReal(), 0.95, 1e-6);
}
