// The two control bars offscreen: real state objects and control callbacks over a
// recording engine, driven by key presses, checked on their items' properties.
#include "PlayerFixture.h"
#include "PlayerStage.h"

#include "player/FormatDuration.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <limits>

using namespace orvane;
using test::PlayerStage;
using test::waitUntil;

namespace {

// The tests compare these three by address, as in `style == classic`, not by content. That works
// because every case passes the constant itself; an equal string literal written in place could
// compare as different.
const char* const apple = "appleStyle";
const char* const classic = "orvaneStyle";
const char* const bilibili = "bilibiliStyle";

// The control layer of a player page with one bar, as wide as `width`.
struct Bars
{
    // Order matters here: the callbacks come from the view model, and the stage holds plain
    // pointers to both. Members are destroyed in reverse, so the stage and its items go first,
    // while the objects they are bound to still exist.
    test::PlayerFixture player;
    std::unique_ptr<PlayerControlCallbacks> callbacks = player.viewModel->callbacks();
    std::unique_ptr<PlayerStage> stage;

    // The scene stays 1920 by 1080 whatever `width` is; only the control layer inside it narrows.
    // The view model and callbacks go in as QObject pointers for the required properties, and this
    // struct keeps owning them.
    explicit Bars(const char* style, double width = 1920)
    {
        stage = std::make_unique<PlayerStage>(
            "Item {\n"
            "  id: root\n"
            "  width: 1920; height: 1080\n"
            "  required property var viewModel\n"
            "  required property var callbacks\n"
            "  required property string barStyle\n"
            "  required property real layerWidth\n"
            "  PlayerControlView {\n"
            "    objectName: 'controlLayer'\n"
            "    width: root.layerWidth; height: 1080; focus: true\n"
            "    viewModel: root.viewModel; callbacks: root.callbacks; barStyle: root.barStyle\n"
            "  }\n"
            "}\n",
            QVariantMap{{"viewModel", QVariant::fromValue<QObject*>(player.viewModel.get())},
                        {"callbacks", QVariant::fromValue<QObject*>(callbacks.get())},
                        {"barStyle", QString::fromLatin1(style)},
                        {"layerWidth", width}});
    }

    QQuickItem* item(const char* name) const { return stage->item(QString::fromLatin1(name)); }
    // A missing button gives a text such as "<no muteButton>", so a comparison fails with a
    // readable message instead of a null pointer crash.
    QString icon(const char* button) const
    {
        QQuickItem* found = item(button);
        return found ? found->property("iconName").toString() : QStringLiteral("<no %1>").arg(button);
    }
    // Returns an empty string for a missing item as well as for an item without text, so it suits
    // checks that expect some text.
    QString text(const char* name) const
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // Returns whichever style's bar exists, or null while none has been made; showAgain() polls
    // for this.
    QQuickItem* bar() const
    {
        for (const char* name : {"appleStyleBar", "classicStyleBar", "bilibiliStyleBar"}) {
            if (QQuickItem* found = item(name))
                return found;
        }
        return nullptr;
    }
    // The item once it and every layer above it have faded in: the layer fades in as it is
    // made, and a picture taken before that frame shows the stage's background alone.
    QQuickItem* shownInFull(const char* name) const
    {
        QQuickItem* found = nullptr;
        // An item's own opacity says nothing about its parents', and a half faded parent still
        // lets the background through. The walk therefore goes up to the root and stops at the
        // first item that is hidden or below 1.
        const auto opaque = [](QQuickItem* item) {
            for (; item; item = item->parentItem()) {
                if (!item->isVisible() || item->opacity() < 1)
                    return false;
            }
            return true;
        };
        // Looks the item up by name on each poll, because it may not exist yet on the first one.
        // The opacity is tested again after the wait, so a wait that ran out during the fade
        // returns null.
        waitUntil([&] { return (found = item(name)) && found->height() > 0 && opaque(found); });
        return found && opaque(found) ? found : nullptr;
    }
    // Keeps a picture and checks that, where the item lies, the stage's background does not
    // show through.
    void expectDrawn(const char* name, const QString& picture) const
    {
        // A failed ASSERT leaves only this function, and the calling test carries on with its next
        // step.
        QQuickItem* shown = shownInFull(name);
        ASSERT_NE(shown, nullptr) << name << " is not shown in full";
        const QImage shot = stage->window().grabWindow();
        stage->grab(picture);
        // Scene coordinates are used directly as picture pixels, which needs a device pixel ratio
        // of 1. toAlignedRect() rounds outwards, so the result is cut to the picture, less its
        // last column and row, to keep pixelColor() in range.
        const QRect area =
            shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())).toAlignedRect() &
            shot.rect().adjusted(0, 0, -1, -1);
        ASSERT_FALSE(area.isEmpty());
        // Has to match the stage's own background colour; with another value, bare background
        // would count as drawn.
        const QColor background(0x18, 0x22, 0x30);
        int samples = 0;
        int drawn = 0;
        // Samples every fourth pixel both ways to keep the loop short: an area of 200 by 100 gives
        // 50 times 25, or 1250 samples.
        for (int y = area.top(); y <= area.bottom(); y += 4) {
            for (int x = area.left(); x <= area.right(); x += 4) {
                const QColor pixel = shot.pixelColor(x, y);
                ++samples;
                // Adds 1 when the three channel differences sum to more than 12. A pixel 4 off in
                // each channel sums to exactly 12 and still counts as background.
                drawn += std::abs(pixel.red() - background.red()) +
                             std::abs(pixel.green() - background.green()) +
                             std::abs(pixel.blue() - background.blue()) >
                         12;
            }
        }
        // Nine tenths rather than all, which leaves room for spots that look like the background.
        // Of 1250 samples, at least 1126 have to differ.
        EXPECT_GT(drawn, samples * 9 / 10) << drawn << " of " << samples << " samples show " << name;
    }
    // Hides and shows the controls again, as the control layer does.
    void showAgain()
    {
        player.viewModel->uiState()->setControlsVisible(false);
        player.viewModel->uiState()->setControlsVisible(true);
        // The result of the wait is not checked here; if no bar comes back, the caller's next icon
        // check fails on the "<no ...>" text.
        waitUntil([&] { return bar() != nullptr; });
    }
};

} // namespace

TEST(PlayerBars, PlayPauseAndMuteIconsFollowTheState)
{
    for (const char* style : {apple, classic}) {
        SCOPED_TRACE(style);
        Bars bars(style);
        ASSERT_NE(bars.bar(), nullptr);
        PlayerPlaybackState& playback = *bars.player.viewModel->playbackState();
        playback.setIsPlaying(true);
        EXPECT_EQ(bars.icon("playPauseButton"), "ic_fluent_pause_48_filled");
        playback.setIsPlaying(false);
        EXPECT_EQ(bars.icon("playPauseButton"), "ic_fluent_play_48_filled");
        // The play/pause button is 1.2 times the common 24, so 28.8 wide, while the seek button
        // keeps 24.
        EXPECT_EQ(bars.item("playPauseButton")->width(), 24 * 1.2);
        EXPECT_EQ(bars.item("seekBackButton")->width(), 24);
    }

    // The Apple button tells only muted from not muted: silent, quiet and full volume share one
    // speaker icon, unlike the classic bar's levels.
    Bars bars(apple);
    PlayerSettingsState& settings = *bars.player.viewModel->settingsState();
    for (const float volume : {0.0f, 0.2f, 1.0f}) {
        settings.setVolume(volume);
        // Needed in each round, since the round before ended muted.
        settings.setIsMuted(false);
        EXPECT_EQ(bars.icon("muteButton"), "ic_fluent_speaker_2_20_filled");
        settings.setIsMuted(true);
        EXPECT_EQ(bars.icon("muteButton"), "ic_fluent_speaker_mute_20_filled");
    }
}

// The classic icon depends on two inputs with different timing: muting is followed at once, while
// the volume level is read when the bar appears. Each case therefore sets both values first and
// then shows the bar again.
TEST(PlayerBars, ClassicVolumeIconShowsTheLevelCopiedWhenItAppears)
{
    struct Case
    {
        bool muted;
        float volume;
        const char* icon;
    };
    // The first row shows that muting wins over full volume. The rows around 0.33 pin the
    // threshold: 0.33f already gives the upper icon, and 0.32999998f, the next float below it,
    // still gives the lower one.
    const Case cases[] = {
        {true, 1.0f, "ic_fluent_speaker_mute_20_filled"},
        {false, 0.0f, "ic_fluent_speaker_0_20_filled"},
        {false, 0.2f, "ic_fluent_speaker_1_20_filled"},
        {false, 0.33f, "ic_fluent_speaker_2_20_filled"},
        {false, 0.32999998f, "ic_fluent_speaker_1_20_filled"},
        {false, 1.0f, "ic_fluent_speaker_2_20_filled"},
    };
    Bars bars(classic);
    PlayerSettingsState& settings = *bars.player.viewModel->settingsState();
    EXPECT_EQ(bars.icon("volumeButton"), "ic_fluent_speaker_0_20_filled"); // the first level is 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        settings.setIsMuted(c.muted);
        settings.setVolume(c.volume);
        bars.showAgain();
        EXPECT_EQ(bars.icon("volumeButton"), c.icon);
    }
    // A level changed while the bar shows waits for the next appearance; muting does not.
    settings.setVolume(0.0f);
    // The last case left level 1.0 copied, so its icon stays although the volume is now 0.
    EXPECT_EQ(bars.icon("volumeButton"), "ic_fluent_speaker_2_20_filled");
    settings.setIsMuted(true);
    EXPECT_EQ(bars.icon("volumeButton"), "ic_fluent_speaker_mute_20_filled");
    settings.setIsMuted(false);
    // Unmuting alone would bring back the old level's icon; the new appearance is what picks up
    // the 0.
    bars.showAgain();
    EXPECT_EQ(bars.icon("volumeButton"), "ic_fluent_speaker_0_20_filled");
}

TEST(PlayerBars, TimesAndTheirText)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.9 stays at 59 seconds. Hours do not wrap, so 360000 /
    // 3600 reads 100. For -75 the minutes (-1) and the seconds (-15) each carry their own sign.
    // NaN, infinity and 1e19, which is beyond a signed 64-bit integer, give dashes.
    const Case cases[] = {
        {0, "00:00:00"},       {59.9, "00:00:59"}, {3661.9, "01:01:01"},       {3725.9, "01:02:05"},
        {360000, "100:00:00"}, {-75, "00:-1:-15"}, {std::nan(""), "--:--:--"}, {INFINITY, "--:--:--"},
        {1e19, "--:--:--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatDuration(c.seconds), c.text);
    }

    for (const char* style : {apple, classic}) {
        SCOPED_TRACE(style);
        Bars bars(style);
        PlayerMediaPlaybackState& state = *bars.player.viewModel->mediaPlaybackState();
        state.setProgress(3725.9);
        state.setDuration(std::nan(""));
        EXPECT_EQ(bars.text("elapsed"), "01:02:05");
        // The right-hand time has a different item name in each style. An unknown duration has to
        // show as dashes there without disturbing the elapsed time.
        EXPECT_EQ(bars.text(style == classic ? "remaining" : "total"), "--:--:--");
    }
    // The classic bar counts down what is left.
    Bars bars(classic);
    PlayerMediaPlaybackState& state = *bars.player.viewModel->mediaPlaybackState();
    state.setDuration(3725.9);
    state.setProgress(60.5);
    // 3725.9 - 60.5 leaves 3665.4 seconds, which is 1 hour, 1 minute and 5 seconds after the cut,
    // with the minus put in front of the whole text.
    EXPECT_EQ(bars.text("remaining"), "-01:01:05");
}

// A live stream: the engines tell no duration (0), and the seek row shows no end to count
// down to, however long it has played.
TEST(PlayerBars, AStreamWithoutADurationShowsNoEnd)
{
    Bars bars(classic);
    PlayerMediaPlaybackState& state = *bars.player.viewModel->mediaPlaybackState();
    // With a duration of 0, plain subtraction would give a negative time left and the played share
    // would divide by zero. The bar is expected to show dashes and a played part of width 0
    // instead.
    state.setDuration(0);
    state.setProgress(3725.9);
    EXPECT_EQ(bars.text("elapsed"), "01:02:05");
    EXPECT_EQ(bars.text("remaining"), "--:--:--");
    EXPECT_EQ(bars.item("seekPlayed")->width(), 0);
}

// The readout item exists at both widths; what changes is whether it fits. At 400 its times are
// hidden and its own width drops to 0, so it takes no room from the buttons.
TEST(PlayerBars, AppleReadoutShowsNothingWhenTheBarIsNarrow)
{
    struct Case
    {
        double width;
        bool shown;
    };
    for (const Case& c : {Case{1920, true}, Case{400, false}}) {
        SCOPED_TRACE(c.width);
        Bars bars(apple, c.width);
        QQuickItem* readout = bars.item("progressView");
        ASSERT_NE(readout, nullptr);
        EXPECT_EQ(readout->property("fits").toBool(), c.shown);
        EXPECT_EQ(bars.item("times")->isVisible(), c.shown);
        EXPECT_EQ(readout->width() > 0, c.shown);
    }
}

TEST(PlayerBars, PanelsAndTheClassicOffset)
{
    {
        // The inner scope ends the Apple player and its stage before the classic one is built.
        Bars bars(apple);
        QQuickItem* bar = bars.bar();
        QQuickItem* panel = bars.item("barPanel");
        // The panel keeps its content's width and is centred in the bar's.
        EXPECT_LT(panel->width(), 800);
        // One pixel of tolerance allows for a centred position that has been rounded.
        EXPECT_NEAR(panel->x(), (bar->width() - panel->width()) / 2, 1);
        EXPECT_EQ(panel->property("radius").toDouble(), 16);
        bars.stage->grab("apple-style-bar");
    }
    Bars bars(classic);
    QQuickItem* bar = bars.bar();
    QQuickItem* panel = bars.item("barPanel");
    // The classic panel fills the bar up to a cap of 1400. On a bar 1920 wide it would start at
    // (1920 - 1400) / 2 = 260.
    EXPECT_EQ(panel->width(), std::min(1400.0, bar->width()));
    const double centred = (bar->width() - panel->width()) / 2;
    EXPECT_DOUBLE_EQ(panel->x(), centred);
    EXPECT_DOUBLE_EQ(panel->y(), 0);
    // The offset is added to the centred position, not put in its place: a panel centred at 260
    // moves to 290. The checks follow without a wait, so the move has to be immediate, and a zero
    // offset has to restore the centre.
    bars.player.viewModel->uiState()->setControlOffset(QSizeF(30, -20));
    EXPECT_DOUBLE_EQ(panel->x(), centred + 30);
    EXPECT_DOUBLE_EQ(panel->y(), -20);
    bars.player.viewModel->uiState()->setControlOffset(QSizeF(0, 0));
    EXPECT_DOUBLE_EQ(panel->x(), centred);
    bars.stage->grab("classic-style-bar");
}

// One long key sequence in which each step starts from the focus the step before left behind.
// Adding or removing a key press shifts everything after it.
TEST(PlayerBars, KeyboardWalkAndActions)
{
    struct Case
    {
        const char* style;
        QStringList order; // from play/pause to the right
        QStringList left;  // from play/pause to the left
    };
    // Both lists hold the controls in the order the arrow keys reach them. The styles differ in
    // where sound sits: the Apple mute button is to the right of play/pause, the classic volume
    // button at the far left.
    const Case cases[] = {
        {apple,
         {"seekForwardButton", "muteButton", "optionsButton", "playlistButton", "tracksButton"},
         {"seekBackButton"}},
        {classic,
         {"seekForwardButton", "optionsButton", "playlistButton", "tracksButton"},
         {"seekBackButton", "volumeButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Bars bars(c.style);
        PlayerStage& stage = *bars.stage;
        auto& engine = *bars.player.engine;
        // Without a playlist its icon is not there to open an empty panel.
        EXPECT_FALSE(stage.item("playlistButton")->isVisible());
        ORVXMediaModel one;
        one.id = QStringLiteral("one");
        // One entry is enough to make the playlist button appear, and it has to be there before
        // the walk, which counts it as a stop.
        bars.player.viewModel->mediaState()->setPlaylist({one});
        EXPECT_TRUE(stage.item("playlistButton")->isVisible());
        ASSERT_TRUE(stage.focused("playPauseButton"));
        stage.press(Qt::Key_Return);
        // Compares the whole list, so it also shows that nothing was sent to the engine before
        // this key press.
        EXPECT_EQ(engine.commands, QStringList{"pause"});
        EXPECT_FALSE(bars.player.viewModel->playbackState()->isPlaying());

        for (const QString& next : c.order) {
            stage.press(Qt::Key_Right);
            EXPECT_TRUE(stage.focused(next)) << next.toStdString();
        }
        stage.press(Qt::Key_Right); // the last control stays
        EXPECT_TRUE(stage.focused(c.order.last()));
        // Focus is on the tracks button at the end of the row. The panel it opens leaves the arrow
        // keys with the bar, so Left and Return can then switch the same panel to the playlist.
        stage.press(Qt::Key_Return);
        EXPECT_TRUE(bars.player.viewModel->uiState()->showingSidePanel());
        EXPECT_EQ(bars.player.viewModel->uiState()->currentPanelType(), SidePanelType::track);
        stage.press(Qt::Key_Left);
        stage.press(Qt::Key_Return);
        EXPECT_EQ(bars.player.viewModel->uiState()->currentPanelType(), SidePanelType::playlist);

        // The options menu opens on Enter; a rate is chosen with Down and Enter.
        stage.press(Qt::Key_Left);
        ASSERT_TRUE(stage.focused("optionsButton"));
        stage.press(Qt::Key_Return);
        ASSERT_TRUE(stage.focused("menuEntries"));
        bars.expectDrawn("menuEntries", QStringLiteral("%1-options-menu").arg(c.style));
        // Return on the entry focused at opening leads into the speed submenu.
        stage.press(Qt::Key_Return);
        ASSERT_TRUE(stage.focused("submenu-speed"));
        bars.expectDrawn("submenu-speed", QStringLiteral("%1-speed-menu").arg(c.style));
        // A single Down from where the submenu opens lands on 1.25. The rate has to reach both the
        // engine and the settings state.
        stage.press(Qt::Key_Down);
        stage.press(Qt::Key_Return);
        EXPECT_TRUE(engine.commands.contains("setSpeed 1.25"));
        EXPECT_EQ(bars.player.viewModel->settingsState()->playbackSpeed(), 1.25);
        // Choosing a rate closes the whole menu, not just the submenu, and hands focus back to the
        // button that opened it; the walk to the left depends on that.
        EXPECT_TRUE(stage.focused("optionsButton"));
        EXPECT_EQ(stage.item("playerContextMenu"), nullptr);

        // Ends only once play/pause has focus, so each control on the way has to pass Left on.
        while (!stage.item("playPauseButton")->hasActiveFocus())
            stage.press(Qt::Key_Left);
        for (const QString& previous : c.left) {
            stage.press(Qt::Key_Left);
            EXPECT_TRUE(stage.focused(previous)) << previous.toStdString();
        }
        stage.press(Qt::Key_Return);
        // The left walk ends on a different control in each style: Return seeks back on the Apple
        // bar and mutes on the classic one.
        EXPECT_EQ(engine.commands.last(), c.style == apple ? "seek 0" : "setMuted true");
    }
}

// Calls the menu's functions by name instead of walking it with keys, so the same choice can be
// sent to both styles, including the one that has to ignore it.
TEST(PlayerBars, OnlyTheAppleMenuChoosesAVideoTrack)
{
    for (const auto& [style, sent] : {std::pair{apple, true}, std::pair{classic, false}}) {
        SCOPED_TRACE(style);
        Bars bars(style);
        bars.player.engine->videoList = {test::track("no", 1), test::track("1", 1)};
        // The engine's list was replaced after the view model was made, so the tracks have to be
        // read again before the menu opens.
        bars.player.viewModel->reloadTracks();
        QQuickItem* options = bars.item("optionsMenu");
        ASSERT_NE(options, nullptr);
        QMetaObject::invokeMethod(options, "openMenu");
        QQuickItem* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = bars.item("playerContextMenu")) != nullptr; }));
        // The index counts from 0, so 1 picks the second track, whose id "1" appears in the
        // command. The arguments are wrapped as QVariant because untyped QML function parameters
        // have that type.
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, "video"), Q_ARG(QVariant, 1));
        EXPECT_EQ(bars.player.engine->commands.contains("useVideo '1'"), sent);
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, "audio"),
                                  Q_ARG(QVariant, 5)); // out of range
        // Joined into one string because contains() on a list matches whole entries, and here a
        // command starting with "useAudio" has to be found whatever follows it.
        EXPECT_FALSE(bars.player.engine->commands.join(' ').contains("useAudio"));
    }
}

// The open options menu is drawn in full over the video, also where it reaches beyond its
// bar: under OpenGL a layer for the bar's shadow used to clip it away. This test runs under
// both scene graphs (see the OpenGL run in this folder's CMakeLists.txt).
TEST(PlayerBars, TheOpenOptionsMenuIsDrawn)
{
    for (const char* style : {apple, classic, bilibili}) {
        SCOPED_TRACE(style);
        Bars bars(style);
        QQuickItem* options = bars.item("optionsMenu");
        ASSERT_NE(options, nullptr);
        // Opened directly rather than by keys, so the test does not depend on each bar's focus
        // order. expectDrawn() then waits for the entries to fade in before it samples them.
        QMetaObject::invokeMethod(options, "openMenu");
        bars.expectDrawn("menuEntries", QStringLiteral("%1-options-open").arg(QString::fromLatin1(style)));
    }
}
