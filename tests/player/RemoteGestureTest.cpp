// The remote gesture handler on an offscreen window: keys as the remote, the direct
// gesture operations, and setting up and taking down.
#include "components/QuickStage.h"
#include "core/platform/Log.h"
#include "player/TVRemoteGestureHandler.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

using namespace orvane;
using Handler = TVRemoteGestureHandler;

namespace {

// Writes down every callback the handler makes.
struct Calls
{
    // Callbacks in the order they came, as short texts that the case tables compare whole; a
    // callback made twice shows up as two entries.
    QStringList made;

    // Sets all six callbacks. The lambdas hold a pointer to this object, so it must stay where it
    // is for as long as the handler may call back. Seconds are written without trailing zeros, so
    // 10.0 reads "seek 10" and a step back reads "seek -10".
    void attach(Handler& handler)
    {
        handler.onSeek = [this](double seconds) { made.append(QStringLiteral("seek %1").arg(seconds)); };
        handler.onPlayPause = [this] { made.append(QStringLiteral("play/pause")); };
        handler.onMenu = [this] { made.append(QStringLiteral("menu")); };
        handler.onChannelUp = [this] { made.append(QStringLiteral("channel up")); };
        handler.onChannelDown = [this] { made.append(QStringLiteral("channel down")); };
        handler.onSelect = [this] { made.append(QStringLiteral("select")); };
    }
};

// A player surface that notes the keys that reach it.
const QByteArray playerSurface = R"(
Rectangle {
    width: 1920; height: 1080
    color: "black"
    property int keysSeen: 0
    focus: true
    Keys.onPressed: event => keysSeen++
    Text { anchors.centerIn: parent; text: "Now playing"; color: "white"; font.pixelSize: 48 }
})";

// A remote key pressed and let go; media keys have no text for QTest's helpers.
void click(QWindow* window, int key)
{
    // sendEvent delivers before it returns, so the caller can check log and callbacks at once. The
    // events go to the window, where the handler meets them before the focused item does.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &release);
}

// The count runs on through a whole test and is not reset, so callers compare it with an earlier
// reading or add up the keys sent so far.
int keysSeen(test::QuickStage& stage)
{
    return stage.root()->property("keysSeen").toInt();
}

} // namespace

// Sends each key through the window and checks three things together: the log line, the callback,
// and whether the key went on to the items.
TEST(TVRemoteGestureHandler, RemoteKeysLogThenCallBack)
{
    test::QuickStage stage(playerSurface);
    ASSERT_NE(stage.root(), nullptr);
    // The surface counts keys through its focus; without active focus the Key_A row would not
    // raise the count.
    ASSERT_TRUE(test::waitUntil([&] { return stage.root()->hasActiveFocus(); }));
    Handler handler;
    Calls calls;
    calls.attach(handler);
    handler.setupGestures(stage.root());
    ASSERT_EQ(handler.gestureWindow(), stage.window());

    // The function text is looked for inside the log line, between square brackets after the
    // source file's name, while the message must be the line's ending.
    struct Case
    {
        Qt::Key key;
        const char* function; // empty: the key is not the remote's
        const char* message;
        const char* call;
    };
    // Return, Escape, Back and the arrows are logged from handlePress, Space and the media key
    // from handleTap. Escape and Back share one outcome, as do Space and the media key. Key_A
    // stands for keys that the handler must let pass.
    const QList<Case> cases{
        {Qt::Key_Right, "handlePress(_:)", "Right arrow press", "seek 10"},
        {Qt::Key_Left, "handlePress(_:)", "Left arrow press", "seek -10"},
        {Qt::Key_Up, "handlePress(_:)", "Up arrow press", "channel up"},
        {Qt::Key_Down, "handlePress(_:)", "Down arrow press", "channel down"},
        {Qt::Key_Return, "handlePress(_:)", "Select press", "select"},
        {Qt::Key_Escape, "handlePress(_:)", "Menu press", "menu"},
        {Qt::Key_Back, "handlePress(_:)", "Menu press", "menu"},
        {Qt::Key_Space, "handleTap(_:)", "Play/Pause button pressed", "play/pause"},
        {Qt::Key_MediaTogglePlayPause, "handleTap(_:)", "Play/Pause button pressed", "play/pause"},
        {Qt::Key_A, "", "", ""},
    };
    for (const Case& c : cases) {
        calls.made.clear();
        const int seen = keysSeen(stage);
        // A new sink for each row, so the first entry is the line this key wrote and a second line
        // would break the count of one.
        log::CaptureSink log;
        click(stage.window(), c.key);
        if (!*c.function) {
            EXPECT_TRUE(log.entries().isEmpty()) << c.key;
            EXPECT_TRUE(calls.made.isEmpty()) << c.key;
            EXPECT_EQ(keysSeen(stage), seen + 1) << "other keys reach the items";
            continue;
        }
        ASSERT_EQ(log.entries().size(), 1) << c.message;
        EXPECT_TRUE(
            log.entries().first().contains(QStringLiteral("TVRemoteGestureHandler.cpp[%1]:").arg(c.function)))
            << log.entries().first().toStdString();
        EXPECT_TRUE(log.entries().first().endsWith(QString::fromLatin1(c.message))) << c.message;
        EXPECT_EQ(calls.made, QStringList{c.call}) << c.message;
        // An unchanged count shows that the handler consumed the key, so the player surface did
        // not act on it a second time.
        EXPECT_EQ(keysSeen(stage), seen) << c.message << ": taken by the handler";
    }
    test::grabScreen(*stage.window(), QStringLiteral("player-remote-gestures"));
}

// Calls the operations directly, with no window and no setupGestures, so it covers the mapping
// from gesture to callback apart from key handling.
TEST(TVRemoteGestureHandler, SwipesPressesAndTheButton)
{
    Handler handler;
    Calls calls;
    calls.attach(handler);
    struct Case
    {
        std::function<void()> input;
        const char* message; // empty: nothing at all
        const char* call;
    };
    // SwipeDirection(3) and PressType(9) are cast from numbers that match no handled direction or
    // press; both must pass with neither a log line nor a callback. The play/pause press and the
    // tap make the same callback but write different lines.
    const QList<Case> cases{
        {[&] { handler.handleSwipe(Handler::SwipeDirection::right); }, "Swipe right - seek forward",
         "seek 10"},
        {[&] { handler.handleSwipe(Handler::SwipeDirection::left); }, "Swipe left - seek backward",
         "seek -10"},
        {[&] { handler.handleSwipe(Handler::SwipeDirection::up); }, "Swipe up - channel up", "channel up"},
        {[&] { handler.handleSwipe(Handler::SwipeDirection::down); }, "Swipe down - channel down",
         "channel down"},
        {[&] { handler.handleSwipe(Handler::SwipeDirection(3)); }, "", ""},
        {[&] { handler.handleTap(); }, "Play/Pause button pressed", "play/pause"},
        {[&] { handler.handlePress(Handler::PressType::playPause); }, "Play/Pause press", "play/pause"},
        {[&] { handler.handlePress(Handler::PressType::select); }, "Select press", "select"},
        {[&] { handler.handlePress(Handler::PressType(9)); }, "", ""},
    };
    // The inputs share one handler and one record, so the record is emptied before each of them.
    for (const Case& c : cases) {
        calls.made.clear();
        log::CaptureSink log;
        c.input();
        if (!*c.message) {
            EXPECT_TRUE(log.entries().isEmpty());
            EXPECT_TRUE(calls.made.isEmpty());
            continue;
        }
        ASSERT_EQ(log.entries().size(), 1) << c.message;
        EXPECT_TRUE(log.entries().first().endsWith(QString::fromLatin1(c.message)));
        EXPECT_EQ(calls.made, QStringList{c.call}) << c.message;
    }

    // Without callbacks only the line is written.
    Handler bare;
    // Two inputs give two lines, so logging does not depend on a callback being set, and a missing
    // callback is passed over.
    log::CaptureSink log;
    bare.handleSwipe(Handler::SwipeDirection::right);
    bare.handlePress(Handler::PressType::menu);
    EXPECT_EQ(log.entries().size(), 2);
}

// Follows one handler through its life: set up twice, taken down, set up on an item that then
// goes, and finally destroyed. The Right key is sent after each stage to see who gets it.
TEST(TVRemoteGestureHandler, SetUpTwiceActsOnceAndTakingDownNeedsTheItem)
{
    test::QuickStage stage(playerSurface);
    auto handler = std::make_unique<Handler>();
    Calls calls;
    calls.attach(*handler);
    {
        // Both set-up calls write their line, yet the single "seek 10" below shows that one key
        // press is still handled once.
        log::CaptureSink log;
        handler->setupGestures(stage.root());
        handler->setupGestures(stage.root());
        EXPECT_EQ(log.entries().size(), 2);
        EXPECT_TRUE(log.entries().first().endsWith("Setting up TV remote gestures"));
    }
    QTest::keyClick(stage.window(), Qt::Key_Right);
    EXPECT_EQ(calls.made, QStringList{"seek 10"});

    handler->removeGestures();
    EXPECT_EQ(handler->gestureWindow(), nullptr);
    QTest::keyClick(stage.window(), Qt::Key_Right);
    EXPECT_EQ(calls.made.size(), 1);
    // The first Right was taken by the handler and the second came after removeGestures, so the
    // surface has counted one of the two.
    EXPECT_EQ(keysSeen(stage), 1) << "the key reaches the item again";

    // Once the item is gone, taking down does nothing and the keys are not acted on.
    auto item = std::make_unique<QQuickItem>(stage.root());
    // The item is a child of the stage's root, so it lies in the same window. Destroying it leaves
    // the handler with a window but no item, and removeGestures then keeps the window as it was.
    handler->setupGestures(item.get());
    item.reset();
    handler->removeGestures();
    EXPECT_EQ(handler->gestureWindow(), stage.window()) << "kept as it was";
    QTest::keyClick(stage.window(), Qt::Key_Right);
    EXPECT_EQ(calls.made.size(), 1);

    handler.reset(); // a handler let go stops taking keys with it
    QTest::keyClick(stage.window(), Qt::Key_Right);
    // One key after removeGestures, one after the item went and one after the handler went: three
    // in all reached the surface, so none of them was swallowed.
    EXPECT_EQ(keysSeen(stage), 3);
}
