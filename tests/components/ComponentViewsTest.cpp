/*
 * Drives the QML components in a QuickStage window and reads the outcome back from the live items,
 * by object name, property or pixel. The tests that press keys first force the focus onto an item,
 * because a key click goes to whatever holds the focus, and they check the focus again after a
 * move. Parts that are built on demand are watched through the "item" property of their holder,
 * which is null while nothing is built. Most reads follow the change directly; only animated
 * scales and rendered frames are polled with waitUntil.
 */
#include "QuickStage.h"
#include "components/FocusManager.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QSGRendererInterface>
#include <QTest>

using namespace orvane;

namespace {

// A dotted path such as "border.color", which QObject::property does not follow.
QVariant readQmlProperty(QObject* object, const char* property)
{
    // A path that does not exist gives an invalid QVariant, which turns into a null pointer in
    // value<QObject*>(). A misspelt "item" therefore looks the same as a part that was not built.
    return QQmlProperty::read(object, QString::fromLatin1(property));
}

// Without a ring the result is an invalid colour. Its alpha is 255, so a missing ring satisfies
// neither the check for green nor the one for alpha 0.
QColor focusRingColour(QQuickItem* holder)
{
    QObject* ring = holder->findChild<QObject*>(QStringLiteral("focusRing"));
    return ring ? readQmlProperty(ring, "border.color").value<QColor>() : QColor();
}

const QColor green("#34C759");

// A poster card of the TV layout: a tinted picture area with a symbol and a title. It goes
// inside the root object.
const QByteArray cardComponent = R"(
component Card: TVFocusEffect {
    id: card
    property string title
    property string symbol: "play.fill"
    Rectangle {
        width: 300; height: 420; radius: 10
        color: "#26324a"
        SymbolImage { anchors.centerIn: parent; anchors.verticalCenterOffset: -30; name: card.symbol; size: 96; color: Qt.rgba(1, 1, 1, 0.8) }
        Text {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
            text: card.title
            color: "white"
            elide: Text.ElideRight
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
        }
    }
}
)";

} // namespace

// Walks right and back left, and after each key checks both cards: the one left behind must lose
// its ring as the other gains one. The KeyNavigation links in the QML decide where a key leads.
TEST(FocusEffect, TheRingFollowsTheFocusBetweenCards)
{
    test::QuickStage stage("Item {\n" + cardComponent + R"(
    width: 1920; height: 1080
    Text { x: 120; y: 80; text: "Recently added"; color: "white"; font.family: ThemeFont.family; font.pixelSize: 40 }
    Row {
        x: 112; y: 170
        spacing: 40
        Card { id: first; objectName: "first"; title: "The Long Voyage"; KeyNavigation.right: second }
        Card { id: second; objectName: "second"; title: "Harbour Lights"; symbol: "film.fill"; KeyNavigation.left: first; KeyNavigation.right: third }
        Card { id: third; objectName: "third"; title: "Night Train"; symbol: "tv"; KeyNavigation.left: second }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* first = stage.child("first");
    QQuickItem* second = stage.child("second");
    // 300 + 2 * 8 = 316 wide and 420 + 2 * 8 = 436 high.
    EXPECT_EQ(first->size(), QSizeF(316, 436)) << "the content padded by 8";
    first->forceActiveFocus();
    ASSERT_TRUE(stage.focused("first"));
    EXPECT_EQ(focusRingColour(first), green);
    EXPECT_EQ(focusRingColour(second).alpha(), 0);
    stage.grab("focus-ring");

    QTest::keyClick(stage.window(), Qt::Key_Right);
    ASSERT_TRUE(stage.focused("second"));
    // No animation: the old ring is clear and the new one green at once.
    EXPECT_EQ(focusRingColour(first).alpha(), 0);
    EXPECT_EQ(focusRingColour(second), green);
    QTest::keyClick(stage.window(), Qt::Key_Left);
    ASSERT_TRUE(stage.focused("first"));
    EXPECT_EQ(focusRingColour(second).alpha(), 0);
    EXPECT_EQ(focusRingColour(first), green);
}

// The counter "built" gives each component its own weight: 1 for a loading overlay, 100 for the
// phone and pad overlay, 1000 for the phone mask. A wrong total thus names the culprit: 101 would
// mean the loading overlay and the phone and pad one.
TEST(ConditionalModifiers, AFalseConditionBuildsNothing)
{
    test::QuickStage stage(R"(
Rectangle {
    id: root
    width: 1920; height: 1080
    color: "#10141c"
    property bool loading: false
    property int built: 0
    Rectangle {
        objectName: "page"
        x: 160; y: 120; width: 1600; height: 840; radius: 16
        color: "#1a2130"
        ConditionalOverlay {
            objectName: "loadingOverlay"
            active: root.loading
            sourceComponent: Rectangle {
                width: 256; height: 256; radius: 24
                color: Qt.rgba(1, 1, 1, 0.1)
                Component.onCompleted: root.built++
                RotatingIndicator { anchors.centerIn: parent; size: 96 }
            }
        }
        ConditionalOverlay {
            objectName: "phoneOnly"
            active: DeviceOptions.appliesOn(DeviceOptions.phone | DeviceOptions.pad)
            sourceComponent: Rectangle { width: 10; height: 10; Component.onCompleted: root.built += 100 }
        }
        ConditionalOverlay {
            objectName: "tvBadge"
            alignment: Qt.AlignTop | Qt.AlignRight
            active: DeviceOptions.appliesOn(DeviceOptions.tv)
            sourceComponent: Text { text: "TV"; color: "white"; font.pixelSize: 32; padding: 24 }
        }
        Rectangle { id: artwork; x: 40; y: 40; width: 400; height: 300; color: "#3a4660" }
        ConditionalMask {
            objectName: "phoneMask"
            target: artwork
            active: DeviceOptions.appliesOn(DeviceOptions.phone)
            mask: Rectangle { width: 400; height: 300; Component.onCompleted: root.built += 1000 }
        }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* overlay = stage.child("loadingOverlay");
    // Zero rules out all three weights at once: the flag is false and neither device set holds the
    // current device.
    EXPECT_EQ(stage.root()->property("built").toInt(), 0);
    EXPECT_EQ(readQmlProperty(overlay, "item").value<QObject*>(), nullptr);
    EXPECT_EQ(readQmlProperty(stage.child("phoneOnly"), "item").value<QObject*>(), nullptr);
    EXPECT_EQ(readQmlProperty(stage.child("phoneMask"), "item").value<QObject*>(), nullptr);
    EXPECT_TRUE(stage.child("page")->childItems().contains(stage.child("tvBadge")));
    auto* badge = readQmlProperty(stage.child("tvBadge"), "item").value<QQuickItem*>();
    ASSERT_NE(badge, nullptr);
    // The holder is a child of the page, so x counts from the page's left edge. The right edge is
    // 1600 here, not the 1760 it has in the root.
    EXPECT_EQ(stage.child("tvBadge")->x() + badge->width(), 1600) << "top right";
    EXPECT_EQ(stage.child("tvBadge")->y(), 0);

    stage.root()->setProperty("loading", true);
    // Read straight after setProperty, with no event loop in between, so the overlay has to be
    // created synchronously.
    EXPECT_EQ(stage.root()->property("built").toInt(), 1);
    // The holder itself is placed at (672, 292), which centres a 256 square in the 1600 by 840
    // page.
    EXPECT_EQ(overlay->position(), QPointF((1600 - 256) / 2, (840 - 256) / 2)) << "centred";
    stage.grab("loading-overlay");
    stage.root()->setProperty("loading", false);
    EXPECT_EQ(readQmlProperty(overlay, "item").value<QObject*>(), nullptr);
    stage.root()->setProperty("loading", true);
    EXPECT_EQ(stage.root()->property("built").toInt(), 2) << "a new overlay each time the flag turns true";
}

// Runs the same steps twice, with loading false at creation and with it true, because the spinner
// must appear both from the initial value and from a later change. The task only counts its runs
// and leaves the flag alone, so the test plays the page and sets loading itself.
TEST(RefreshButton, EachPressRunsTheTaskAndTheArrowTurnsWhileLoading)
{
    for (const bool loadingAtStart : {false, true}) {
        SCOPED_TRACE(loadingAtStart);
        test::QuickStage stage(R"(
Rectangle {
    id: root
    width: 1920; height: 1080
    color: "#10141c"
    property int runs: 0
    property bool loading: )" + QByteArray(loadingAtStart ? "true" : "false") +
                               R"(
    Row {
        x: 120; y: 80
        spacing: 32
        Text { text: "Favourites"; color: "white"; font.family: ThemeFont.family; font.pixelSize: 56; font.weight: Font.Bold }
        RefreshButton {
            objectName: "refresh"
            anchors.verticalCenter: parent.verticalCenter
            loading: root.loading
            task: function() { root.runs++ }
        }
    }
})");
        ASSERT_NE(stage.root(), nullptr);
        QQuickItem* button = stage.child("refresh");
        QObject* spinner = stage.child<QObject>("spinner");
        button->forceActiveFocus();
        ASSERT_TRUE(stage.focused("refresh"));
        // Looks the indicator up anew on each call, since it exists only while loading is true and
        // a kept pointer would not outlive the load. No indicator counts as not spinning.
        auto spinning = [&] {
            auto* indicator = readQmlProperty(spinner, "item").value<QQuickItem*>();
            QObject* spin = indicator ? indicator->findChild<QObject*>(QStringLiteral("spin")) : nullptr;
            return spin && spin->property("running").toBool();
        };
        EXPECT_EQ(spinning(), loadingAtStart);

        // Return and Enter are different keys in Qt, and each has to run the task. The count is 2
        // in both rounds, so a press during a load is not swallowed either.
        QTest::keyClick(stage.window(), Qt::Key_Return);
        QTest::keyClick(stage.window(), Qt::Key_Enter);
        EXPECT_EQ(stage.root()->property("runs").toInt(), 2) << "the button does not wait for a run";
        EXPECT_EQ(button->property("loading").toBool(), loadingAtStart) << "the page owns the flag";

        // In the second round the flag is already true and this changes nothing; the checks then
        // show that the spinner outlived the two presses.
        stage.root()->setProperty("loading", true);
        EXPECT_TRUE(spinning());
        auto* indicator = readQmlProperty(spinner, "item").value<QQuickItem*>();
        ASSERT_NE(indicator, nullptr);
        // No frame is awaited here, so the turn has to begin at 90 degrees or beyond instead of
        // climbing there from 0.
        EXPECT_GE(indicator->rotation(), 90);
        if (!loadingAtStart)
            stage.grab("refresh-loading");
        stage.root()->setProperty("loading", false);
        EXPECT_EQ(readQmlProperty(spinner, "item").value<QObject*>(), nullptr)
            << "the spinner goes with the load";
        if (loadingAtStart)
            stage.grab("refresh-idle");
    }
}

// The button is hidden through its opacity, not through visible: a Row skips items that are not
// visible, and the next button would move up into the slot.
TEST(PlaceholderButton, KeepsItsSlotShowsNothingAndTakesNoFocus)
{
    test::QuickStage stage(R"(
Rectangle {
    width: 1920; height: 1080
    color: "#10141c"
    Row {
        x: 120; y: 80
        spacing: 24
        TVButton { objectName: "before"; contentItem: SymbolImage { name: "chevron.right"; size: 40 } }
        PlaceholderButton { objectName: "placeholder" }
        TVButton { objectName: "after"; contentItem: SymbolImage { name: "gear"; size: 40 } }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* placeholder = stage.child("placeholder");
    EXPECT_EQ(placeholder->opacity(), 0.0);
    EXPECT_EQ(placeholder->width(), placeholder->height()) << "a round slot";
    EXPECT_GT(placeholder->width(), 0);
    EXPECT_EQ(stage.child("after")->x(), placeholder->x() + placeholder->width() + 24);

    stage.child("before")->forceActiveFocus();
    ASSERT_TRUE(stage.focused("before"));
    // No KeyNavigation is set here, so Tab follows the focus chain, which must lead from the first
    // button directly to the last.
    QTest::keyClick(stage.window(), Qt::Key_Tab);
    ASSERT_TRUE(stage.focused("after")) << "the remote passes over the invisible button";
    stage.grab("placeholder-button");
}

// Up travels outwards through the key handlers. From a card it reaches the page, which calls
// toolbar.enter() and accepts the key only if that returns true. From a toolbar button the same
// handler runs again, but now enter() has to return false, so that the key goes on to the shell,
// which focuses the tabs. Accepting it there would lock the user inside the page.
TEST(TVToolbarRow, UpFromTheContentReachesItAndUpAgainTheTabBar)
{
    test::QuickStage stage("FocusScope {\n" + cardComponent + R"(
    id: shell
    width: 1920; height: 1080
    Rectangle { anchors.fill: parent; color: "#10141c" }
    // Stands in for the shell's tab bar: Down enters the page, Up from the page comes here.
    Keys.onUpPressed: tabs.forceActiveFocus()
    Keys.onDownPressed: page.forceActiveFocus()
    Row {
        x: 120; y: 48
        spacing: 16
        TVFocusEffect {
            id: tabs
            objectName: "tabs"
            Text { text: "Home"; color: "white"; padding: 12; font.family: ThemeFont.family; font.pixelSize: FontSize.title; font.weight: Font.DemiBold }
        }
        Repeater {
            model: ["Favourites", "Account", "History", "Settings"]
            Text { text: modelData; color: "#9aa3b5"; padding: 20; font.family: ThemeFont.family; font.pixelSize: FontSize.title }
        }
    }
    FocusScope {
        id: page
        objectName: "page"
        y: 170
        width: 1920; height: 910
        focus: true
        Keys.onUpPressed: event => event.accepted = toolbar.enter()
        TVToolbarRow {
            id: toolbar
            objectName: "toolbar"
            x: 112
            downTarget: content
            RefreshButton { objectName: "refresh" }
            TVToolbarButton { objectName: "add"; symbol: "plus"; text: "Add site" }
            TVToolbarButton { objectName: "settings"; symbol: "gear" }
        }
        FocusScope {
            id: content
            objectName: "content"
            x: 112; y: 130
            width: 1700; height: 500
            focus: true
            Row {
                spacing: 40
                Card { id: one; objectName: "one"; focus: true; title: "Main server"; symbol: "server.rack"; KeyNavigation.right: two }
                Card { id: two; objectName: "two"; title: "Living room"; symbol: "tv"; KeyNavigation.left: one }
            }
        }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    // Focus descends through the items marked focus: true, from the shell to the page, the content
    // and card "one". A FocusScope remembers its focused child while the focus is elsewhere, which
    // the returns in the walk rely on.
    stage.root()->forceActiveFocus();
    ASSERT_TRUE(stage.focused("one"));

    // Each step presses a key and names the item that must then hold the focus, with a screen to
    // grab or null for none. A step starts where the previous one ended, so the order matters, and
    // the loop asserts so that it stops at the first miss.
    const struct
    {
        Qt::Key key;
        const char* focused;
        const char* screen;
    } walk[] = {
        {Qt::Key_Right, "two", nullptr},
        {Qt::Key_Up, "refresh", nullptr}, // first visit: the first button
        {Qt::Key_Right, "add", "toolbar-row"},
        {Qt::Key_Right, "settings", nullptr},
        {Qt::Key_Right, "settings", nullptr}, // the end of the row
        {Qt::Key_Left, "add", nullptr},
        {Qt::Key_Down, "two", nullptr}, // the content kept its card
        {Qt::Key_Up, "add", nullptr},   // the row kept its button
        {Qt::Key_Up, "tabs", "toolbar-tab-bar"},
        {Qt::Key_Down, "add", nullptr}, // back into the page where it was left
        {Qt::Key_Down, "two", nullptr},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.focused);
        QTest::keyClick(stage.window(), step.key);
        ASSERT_TRUE(stage.focused(step.focused));
        if (step.screen)
            stage.grab(step.screen);
    }
}

// The row's only button is invisible, so enter() finds nothing to focus and must return false. The
// key then climbs to the root, which counts it. If the row took the key regardless, the count
// would stay 0 and Up would be dead on this page.
TEST(TVToolbarRow, WithNothingToFocusUpGoesStraightOn)
{
    test::QuickStage stage(R"(
FocusScope {
    width: 1920; height: 1080
    property int upsToShell: 0
    Keys.onUpPressed: upsToShell++
    FocusScope {
        focus: true
        Keys.onUpPressed: event => event.accepted = toolbar.enter()
        TVToolbarRow { id: toolbar; TVToolbarButton { symbol: "plus"; visible: false } }
        TVFocusEffect { objectName: "card"; y: 100; focus: true; Rectangle { width: 100; height: 100 } }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    stage.root()->forceActiveFocus();
    ASSERT_TRUE(stage.focused("card"));
    QTest::keyClick(stage.window(), Qt::Key_Up);
    EXPECT_EQ(stage.root()->property("upsToShell").toInt(), 1);
    // The root's handler only counts, so nothing may have moved the focus off the card.
    EXPECT_TRUE(stage.child("card")->hasActiveFocus());
}

// Each modifier stands outside the card it watches and is tied to it by target; the manager gets
// the identifier, not the object name.
TEST(FocusTrackingModifier, ReportsEachGainOfFocusToTheManager)
{
    test::QuickStage stage(R"(
Rectangle {
    width: 1920; height: 1080
    color: "#10141c"
    Row {
        x: 120; y: 120
        spacing: 60
        TVCardStyleModifier {
            id: a
            objectName: "a"
            focus: true
            KeyNavigation.right: b
            Rectangle { width: 360; height: 200; radius: 12; color: "#26324a"
                Text { anchors.centerIn: parent; text: "Card style"; color: "white"; font.pixelSize: FontSize.title } }
        }
        TVCardStyleModifier {
            id: b
            objectName: "b"
            KeyNavigation.left: a
            Rectangle { width: 360; height: 200; radius: 12; color: "#26324a" }
        }
    }
    FocusTrackingModifier { identifier: "card-a"; target: a }
    FocusTrackingModifier { identifier: "card-b"; target: b }
})");
    ASSERT_NE(stage.root(), nullptr);
    FocusManager& manager = FocusManager::shared();
    stage.child("a")->forceActiveFocus();
    ASSERT_TRUE(stage.focused("a"));
    manager.clearFocusContext(); // forget what the first focus reported
    QTest::keyClick(stage.window(), Qt::Key_Right);
    ASSERT_TRUE(stage.focused("b"));
    // The report is expected straight after the key, while the scale is polled because it gets to
    // 1.05 over time. The exact comparison holds only once the end value is reached.
    EXPECT_EQ(manager.currentFocusedItem(), QStringLiteral("card-b"));
    EXPECT_TRUE(test::waitUntil([&] { return stage.child("b")->scale() == 1.05; }));
    EXPECT_TRUE(test::waitUntil([&] { return stage.child("a")->scale() == 1.0; }));
    QTest::keyClick(stage.window(), Qt::Key_Left);
    ASSERT_TRUE(stage.focused("a"));
    // The way back shows that a card which had the focus before is reported again.
    EXPECT_EQ(manager.currentFocusedItem(), QStringLiteral("card-a"));
    EXPECT_TRUE(test::waitUntil([&] { return stage.child("a")->scale() == 1.05; }));
    stage.grab("card-style");
}

// The panel's mask is the effect GlassBackground gives CornerRadius: on OpenGL the content's
// corners are cut round, on the software scene graph (no effects) it is clipped square. A plain
// CornerRadius only clips.
TEST(GlassBackground, RoundsTheContentsCornersWhereEffectsAreDrawn)
{
    test::QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    GlassBackground {
        objectName: "glass"
        x: 100; y: 100; width: 400; height: 300
        cornerRadius: 60
        Rectangle { width: 600; height: 500; color: "#ff0000" }
    }
    CornerRadius {
        objectName: "plain"
        x: 600; y: 100; width: 400; height: 300
        radius: 60
        Rectangle { width: 600; height: 500; color: "#ff0000" }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    // The test runs under either renderer, and this picks the result expected of the glass panel.
    // The plain one has to look the same under both.
    const bool effects = stage.window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    EXPECT_EQ(stage.child("glass")->property("clipping").toBool(), effects);
    EXPECT_FALSE(stage.child("plain")->property("clipping").toBool());

    const QColor red(0xff, 0, 0);
    // The root is a bare Item, so this is the stage's own background showing through.
    const QColor stageColour(0x10, 0x14, 0x1c);
    QImage grab;
    // A first grab may come before the content is drawn. This polls until the middle of the glass
    // panel, (100 + 200, 100 + 150), is red, and the checks below all read that last image.
    ASSERT_TRUE(test::waitUntil([&] {
        grab = stage.window()->grabWindow();
        return grab.pixelColor(300, 250) == red;
    }));
    // Just inside each panel's top left corner, and past its right edge.
    EXPECT_EQ(grab.pixelColor(103, 103), effects ? stageColour : red);
    // The point is 57 left of and 57 above the arc's centre at (660, 160), about 81 away and so
    // beyond the radius of 60. Rounding would show the background here; red means a square clip.
    EXPECT_EQ(grab.pixelColor(603, 103), red);
    // The content is 600 wide and would reach x 700 and x 1200 unclipped. The panels end at 500
    // and 1000, so ten pixels further on only the background may show.
    EXPECT_EQ(grab.pixelColor(510, 250), stageColour);
    EXPECT_EQ(grab.pixelColor(1010, 250), stageColour);
}
