// The player's layers offscreen: the control layer with its hide timer on a hand-moved
// clock, the overlay with the side panel, the options menu and the Bilibili-style bar, over
// real state objects and control callbacks with a recording engine.
#include "PlayerFixture.h"
#include "PlayerStage.h"

#include "core/registry/LanguageFlagMapper.h"
#include "danmaku/DanmakuViewModel.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerEventActions.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerTrackListModel.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"
#include "player/PlayerViewTransformState.h"
#include "player/PlaylistItemsModel.h"
#include "support/LanguageScope.h"
#include "support/ManualAnimationDriver.h"
#include "support/ManualClock.h"
#include "support/QmlWarnings.h"
#include "support/ShownTexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QQmlProperty>

#include <algorithm>
#include <numbers>

using namespace orvane;
using test::ManualClock;
using test::PlayerStage;
using test::waitUntil;

namespace {

// Holds the pointer as a plain QObject*, so view model, callbacks and clock each reach QML's `var`
// properties as objects whatever their C++ class. The variant does not own the object: whoever
// builds a stage from it has to keep the object alive for as long as the stage.
QVariant object(QObject* value)
{
    return QVariant::fromValue(value);
}

// A null item gives "<missing>" rather than a crash, so a lookup that found nothing fails the
// comparison with a readable value. An item that has no `text` property reads as an empty string.
QString text(QQuickItem* item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// The type number has to fit the list the track goes into: in these tests 1 goes with the video
// list, 2 with the audio list and 3 with the subtitle list. An empty `lang` or `title` is a case
// of its own, used below for rows without a flag or with the "Unknown" text.
PlayerTrackModel titled(const QString& id, quint64 type, const QString& lang, const QString& title)
{
    PlayerTrackModel model = test::track(id, type, lang);
    model.title = title;
    return model;
}

// `id` stays optional so that a test can tell a missing id (std::nullopt) from an empty one
// (QString()); PlaylistMarksReadAMissingIdAsEmpty depends on that difference.
ORVXMediaModel media(std::optional<QString> id, const QString& title = {})
{
    ORVXMediaModel item;
    item.id = std::move(id);
    item.title = title;
    return item;
}

// A player with its control callbacks, and a clock the test moves.
struct Player
{
    // Declared first because `callbacks` is initialised from its view model, and destroyed last
    // for the same reason. The structs derived from Player hold their stage as their own member,
    // which goes before all of these, so the QML is gone before the objects its raw pointers name.
    test::PlayerFixture fixture;
    std::unique_ptr<PlayerControlCallbacks> callbacks = fixture.viewModel->callbacks();
    ManualClock clock;

    PlayerViewModel& model() { return *fixture.viewModel; }
    PlayerUIState& ui() { return *fixture.viewModel->uiState(); }
    PlayerMediaState& mediaState() { return *fixture.viewModel->mediaState(); }
    test::FakeEngine& engine() { return *fixture.engine; }

    // The keys must match the `required property` names in each stage's QML text, since a required
    // property left without a value makes the component fail to load. A stage that needs more
    // inserts its own entries into a copy of this map.
    QVariantMap properties()
    {
        return {{"viewModel", object(fixture.viewModel.get())},
                {"callbacks", object(callbacks.get())},
                {"clock", object(&clock)}};
    }
};

// The control layer alone on the stage.
struct ControlLayer : Player
{
    std::unique_ptr<PlayerStage> stage;

    // The QML wraps the layer in a root item of 1920 x 1080, and the geometry checks below count
    // in those units. Style and status bar height go in as initial properties, so the layer has
    // them from its first evaluation instead of seeing a later change.
    explicit ControlLayer(const QString& style = QStringLiteral("orvaneStyle"), double statusBarHeight = 0)
    {
        QVariantMap initial = properties();
        initial.insert("barStyle", style);
        initial.insert("statusBarHeight", statusBarHeight);
        stage = std::make_unique<PlayerStage>("Item {\n"
                                              "  id: root\n"
                                              "  width: 1920; height: 1080\n"
                                              "  required property var viewModel\n"
                                              "  required property var callbacks\n"
                                              "  required property var clock\n"
                                              "  required property string barStyle\n"
                                              "  required property real statusBarHeight\n"
                                              "  PlayerControlView {\n"
                                              "    objectName: 'layer'\n"
                                              "    anchors.fill: parent; focus: true\n"
                                              "    viewModel: root.viewModel; callbacks: root.callbacks\n"
                                              "    clock: root.clock; barStyle: root.barStyle\n"
                                              "    statusBarHeight: root.statusBarHeight\n"
                                              "  }\n"
                                              "}\n",
                                              initial);
    }

    // Goes through the stage, so it must not be called once a test has reset `stage`; visible()
    // below may be.
    QQuickItem* layer() const { return stage->item("layer"); }
    // Reads the shared UI state and not the QML item, which is why LeavingEarlyLeavesNoTask can
    // still ask after the stage is destroyed.
    bool visible() { return ui().controlsVisible(); }
};

// The hide is due 15 s after the last touch. Shown at 0 it would come at 15; the touch at 10 moves
// it to 10 + 15 = 25. The look at 15 therefore proves that the first deadline was dropped, and the
// one at 25 that the new deadline holds.
TEST(ControlLayer, HidesFifteenSecondsAfterTheLastTouch)
{
    ControlLayer controls;
    ASSERT_TRUE(controls.layer());
    EXPECT_EQ(controls.clock.pending(), 1u) << "the timer starts as the layer shows";

    controls.clock.advanceTo(10);
    controls.ui().onTouchEvent();
    controls.clock.advanceTo(15);
    EXPECT_TRUE(controls.visible()) << "the touch at 10 s moved the hide to 25 s";
    controls.clock.advanceTo(25);
    EXPECT_FALSE(controls.visible());
    // Both sides are asked: the clock has no task left, and the layer's own `timerPending` agrees.
    // A flag left standing would misreport a timer that has already run.
    EXPECT_EQ(controls.clock.pending(), 0u);
    EXPECT_FALSE(controls.layer()->property("timerPending").toBool());
}

// Setting the same value still sends the change signal, so the layer has to tell a real showing
// from a repeated one. Had the repeat at 5 s restarted the timer, the hide would be due at 20 s
// and the controls would still be visible at 15 s.
TEST(ControlLayer, ShowingAgainWhileShownRestartsNothing)
{
    ControlLayer controls;
    controls.clock.advanceTo(5);
    controls.ui().setControlsVisible(true); // announced although equal
    controls.clock.advanceTo(15);
    EXPECT_FALSE(controls.visible());
}

// The key press at 10 s moves the hide from 15 s to 25 s, so the controls are still there at 24 s
// and gone at 25 s. The key goes through the window, which also needs the layer to hold the focus.
TEST(ControlLayer, AKeyCountsLikeATouch)
{
    ControlLayer controls;
    controls.clock.advanceTo(10);
    controls.stage->press(Qt::Key_Right);
    controls.clock.advanceTo(24);
    EXPECT_TRUE(controls.visible());
    controls.clock.advanceTo(25);
    EXPECT_FALSE(controls.visible());
}

// Hiding must cancel the task at once, not leave it to fire later: the one begun at 0 would
// otherwise run at 15 s. Showing again at 20 s starts a full new period, so the hide comes at 20 +
// 15 = 35 s and not before.
TEST(ControlLayer, HiddenByTheRemoteLeavesNothingPending)
{
    ControlLayer controls;
    controls.clock.advanceTo(5);
    controls.ui().setControlsVisible(false);
    EXPECT_EQ(controls.clock.pending(), 0u);
    controls.clock.advanceTo(20);
    controls.ui().setControlsVisible(true);
    controls.clock.advanceTo(34);
    EXPECT_TRUE(controls.visible());
    controls.clock.advanceTo(35);
    EXPECT_FALSE(controls.visible());
}

// Destroying the layer at 5 s has to take its task off the clock, because the clock outlives the
// stage and would otherwise run it at 15 s for a layer that no longer exists. The state still says
// visible at 30 s, as nothing was left to hide the controls.
TEST(ControlLayer, LeavingEarlyLeavesNoTask)
{
    ControlLayer controls;
    controls.clock.advanceTo(5);
    controls.stage.reset();
    EXPECT_EQ(controls.clock.pending(), 0u);
    controls.clock.advanceTo(30);
    EXPECT_TRUE(controls.visible());
}

// The controls are hidden before the settings change, so the font and the visibility must reach
// the comment view model without a bar on screen. Both checks follow directly with no wait: the
// values have to arrive within the setter calls.
TEST(ControlLayer, CommentSettingsReachTheSchedulerWhileHidden)
{
    ControlLayer controls;
    controls.ui().setControlsVisible(false);
    PlayerSettingsState& settings = *controls.model().settingsState();
    settings.setSelectedDanmakuFont(QStringLiteral("Noto Serif"));
    settings.setIsDanmakuVisible(false);
    EXPECT_EQ(controls.model().danmakuViewModel()->font(), QStringLiteral("Noto Serif"));
    EXPECT_FALSE(controls.model().danmakuViewModel()->isVisible());
}

// An unknown style name falls back to the classic bar, the same one that "orvaneStyle" gives. Each
// case builds a new layer, so no bar of an earlier case can satisfy the lookup.
TEST(ControlLayer, TheStyleChoosesTheBar)
{
    const struct
    {
        const char* style;
        const char* bar;
    } cases[] = {{"appleStyle", "appleStyleBar"},
                 {"bilibiliStyle", "bilibiliStyleBar"},
                 {"orvaneStyle", "classicStyleBar"},
                 {"noSuchStyle", "classicStyleBar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        ControlLayer controls(QString::fromLatin1(c.style));
        EXPECT_TRUE(waitUntil([&] { return controls.stage->item(QString::fromLatin1(c.bar)) != nullptr; }));
    }
}

// `vertical` is the gap below the bar and `horizontal` the gap on each side. Portrait gives a
// width of 1920 - 2 * 8 = 1904 and a bottom edge at 1080 - 20 = 1060; landscape gives 1760 and
// 1020. The status bar height handed in is 20 in all three cases, so the landscape gap does not
// come from it.
TEST(ControlLayer, PaddingFollowsTheOrientation)
{
    const struct
    {
        VideoOrientation orientation;
        double vertical;
        double horizontal;
    } cases[] = {{VideoOrientation::portrait, 20, 8},
                 // A television's overscan margins, as the root page keeps.
                 {VideoOrientation::landscapeLeft, 60, 80},
                 {VideoOrientation::landscapeRight, 60, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.orientation).toStdString());
        ControlLayer controls(QStringLiteral("bilibiliStyle"), 20);
        controls.model().settingsState()->setOrientation(c.orientation);
        QQuickItem* loader = controls.stage->item("barLoader");
        ASSERT_NE(loader, nullptr);
        // The orientation is set after the layer exists, so the bar has to move. The wait is on
        // `x` alone; width and bottom edge are then read once and must already fit the same
        // orientation.
        EXPECT_TRUE(waitUntil([&] { return loader->x() == c.horizontal; }));
        EXPECT_EQ(loader->width(), 1920 - 2 * c.horizontal);
        EXPECT_EQ(loader->y() + loader->height(), 1080 - c.vertical);
    }
}

// The lift is a share of the picture's height, not pixels. A bar whose top edge lies at y = 900
// covers (1080 - 900) / 1080, about 0.167, and the engine must be told that value. It is told
// again when the bar hides or shows, so the last entry of the recorded list is what counts.
TEST(ControlLayer, SubtitlesRiseAboveTheShownBarAndComeDownWhenItHides)
{
    for (const char* style : {"appleStyle", "bilibiliStyle", "orvaneStyle"}) {
        SCOPED_TRACE(style);
        ControlLayer controls(QString::fromLatin1(style));
        QQuickItem* loader = controls.stage->item("barLoader");
        ASSERT_NE(loader, nullptr);
        // A reference to the engine's own record, so every later lift shows up here without
        // fetching the list again. The engine belongs to `controls`, which lives to the end of the
        // loop body.
        const QList<double>& lifts = controls.engine().subtitleLifts;
        // What the bar covers, from its top edge to the bottom of the picture.
        const auto cover = [&] { return (1080 - loader->y()) / 1080; };
        // The bar's height has to be known before its cover means anything: with no height yet,
        // the top edge says nothing about the finished bar.
        ASSERT_TRUE(waitUntil([&] { return loader->height() > 0 && !lifts.isEmpty(); }));
        EXPECT_DOUBLE_EQ(lifts.last(), cover());
        EXPECT_GT(lifts.last(), 60.0 / 1080) << "above the bottom margin, at least";
        // Together with the check above this bounds the lift between 60 / 1080, about 0.056, and
        // half the picture, so a wrong unit or a bar filling the layer fails even though the lift
        // equals cover().
        EXPECT_LT(lifts.last(), 0.5);

        // Hiding must send 0 at once, as there is no wait before the check. Showing is allowed
        // some turns of the event loop, and has to end at the same cover as before.
        controls.ui().setControlsVisible(false);
        EXPECT_EQ(lifts.last(), 0);
        controls.ui().setControlsVisible(true);
        ASSERT_TRUE(waitUntil([&] { return lifts.last() > 0; }));
        EXPECT_DOUBLE_EQ(lifts.last(), cover());
    }
}

// The lift is set while there is no engine, so it has to be kept in the UI state and handed over
// by setPlayer(). The recorded list is exactly {0.2}: one telling on attachment, no default value
// sent ahead of it.
TEST(ControlLayer, AnEngineMadeLaterFindsTheSubtitlesWhereTheBarWants)
{
    test::PlayerFixture fixture;
    fixture.viewModel->setPlayer(nullptr);
    fixture.viewModel->uiState()->setSubtitleLift(0.2);
    auto later = std::make_shared<test::FakeEngine>();
    fixture.viewModel->setPlayer(later);
    EXPECT_EQ(later->subtitleLifts, QList<double>{0.2});

    // An engine that cannot move its subtitles is not asked to.
    auto fixed = std::make_shared<test::FakeEngine>();
    // The capability has to be switched off before setPlayer(), because attaching an engine is
    // itself a moment at which the lift is sent. After the switch, the change to 0 must reach
    // neither engine: `fixed` cannot move its subtitles, and `later` is no longer attached and
    // keeps its single 0.2.
    fixed->liftsSubtitles = false;
    fixture.viewModel->setPlayer(fixed);
    fixture.viewModel->uiState()->setSubtitleLift(0);
    EXPECT_TRUE(fixed->subtitleLifts.isEmpty());
    EXPECT_EQ(later->subtitleLifts, QList<double>{0.2});
}

// The overlay alone on the stage, with the controls hidden.
struct Overlay : Player
{
    std::unique_ptr<PlayerStage> stage;

    // The controls are hidden before the stage is built, so the overlay starts in the state in
    // which arrows and Back are its own to handle. The root declares `clock` although the overlay
    // is not given it, because properties() supplies a value under that name.
    Overlay()
    {
        ui().setControlsVisible(false);
        stage = std::make_unique<PlayerStage>("Item {\n"
                                              "  id: root\n"
                                              "  width: 1920; height: 1080\n"
                                              "  required property var viewModel\n"
                                              "  required property var callbacks\n"
                                              "  required property var clock\n"
                                              "  PlayerEventView {\n"
                                              "    objectName: 'overlay'\n"
                                              "    anchors.fill: parent; focus: true\n"
                                              "    viewModel: root.viewModel; callbacks: root.callbacks\n"
                                              "  }\n"
                                              "}\n",
                                              properties());
    }

    QQuickItem* item(const QString& name) const { return stage->item(name); }
    // Takes the panel's name through the real callbacks, so opening a panel runs the same path as
    // the bar's buttons and sets the panel type and the showing flag in the UI state.
    void showPanel(const char* type) { callbacks->showPanel(QString::fromLatin1(type)); }
    // True once the column has finished sliding, at x = 1920 - 500 = 1420. Tests wait for this
    // before they measure or click, since mid-slide positions change from frame to frame. Without
    // a column the answer is false at once, with no wait.
    bool panelIn()
    {
        QQuickItem* column = item("panelColumn");
        return column && waitUntil([&] { return column->x() == 1920 - 500; });
    }
};

// The loader's `item` tells whether the loading view exists at all: it has to be made while
// loading and unmade afterwards, not merely hidden. The loader must be disabled and without focus
// meanwhile, or the key press below would not get to the overlay.
TEST(Overlay, TheLoadingViewShowsOnlyWhileLoadingAndNeverTakesFocus)
{
    Overlay overlay;
    QQuickItem* loading = overlay.item("loadingView");
    ASSERT_NE(loading, nullptr);
    overlay.model().playbackState()->setIsLoading(true);
    ASSERT_TRUE(waitUntil([&] { return loading->property("item").value<QObject*>() != nullptr; }));
    EXPECT_FALSE(loading->isEnabled());
    EXPECT_FALSE(loading->hasActiveFocus());
    EXPECT_TRUE(overlay.item("overlay")->hasActiveFocus());
    // With the controls hidden an arrow shows them, loading or not.
    overlay.stage->press(Qt::Key_Down);
    EXPECT_TRUE(overlay.ui().controlsVisible());
    overlay.stage->grab(QStringLiteral("loading"));
    overlay.model().playbackState()->setIsLoading(false);
    EXPECT_TRUE(waitUntil([&] { return loading->property("item").value<QObject*>() == nullptr; }));
}

// The click at (300, 540) is far left of the column's edge at 1420, so it lands on the dimmed
// area. The second half opens the other panel and closes it by key, which shows that the first
// closing left the overlay able to open again.
TEST(Overlay, DimmingOrBackClosesThePanel)
{
    Overlay overlay;
    overlay.showPanel("track");
    ASSERT_TRUE(overlay.panelIn());
    QQuickItem* dim = overlay.item("dimLayer");
    ASSERT_TRUE(waitUntil([&] { return dim->opacity() == 1.0; }));
    QTest::mouseClick(&overlay.stage->window(), Qt::LeftButton, {}, QPoint(300, 540));
    EXPECT_FALSE(overlay.ui().showingSidePanel());

    overlay.showPanel("playlist");
    ASSERT_TRUE(overlay.panelIn());
    overlay.stage->press(Qt::Key_Escape);
    // The flag falls within the key press, while the content stays until the column is out. That
    // is why the flag is checked directly and the missing playlist is waited for.
    EXPECT_FALSE(overlay.ui().showingSidePanel());
    // The column slides out and its content goes with it.
    EXPECT_TRUE(waitUntil([&] { return overlay.item("playlist") == nullptr; }));
}

// Back can come as the panel's rows are made, before the panel has put the remote on the
// track in use: the remote stays where the panel left it, not in the panel going out.
TEST(Overlay, BackAsThePanelOpensLeavesTheRemoteOutsideIt)
{
    // Declared before the overlay so that its animations run by hand from the start, and so that
    // the driver outlives the stage using it.
    test::ManualAnimationDriver animations;
    Overlay overlay;
    overlay.showPanel("track");
    // The slide starts on a later turn of the event loop; then one frame at a time, and
    // nothing else, until the rows are made.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::sendPostedEvents();
    // Stops at the very frame on which the rows appear, because the moment under test lies between
    // their making and the panel's taking of the focus. The limit of 30 frames ends the loop if
    // they never come, and the assertion below then reports it.
    for (int frame = 0; frame < 30 && !overlay.item("trackFlick"); ++frame)
        animations.frame();
    ASSERT_NE(overlay.item("trackFlick"), nullptr);
    overlay.stage->press(Qt::Key_Escape);
    EXPECT_FALSE(overlay.ui().showingSidePanel());
    // Plays the slide out to its end. Then the rows must be gone and the focus must be on the
    // overlay; had the closing panel taken it, the focus would have been lost along with the rows.
    animations.run(500);
    EXPECT_EQ(overlay.item("trackFlick"), nullptr);
    EXPECT_EQ(overlay.stage->window().activeFocusItem(), overlay.item("overlay"));
}

// The choice is an index into the list, while the engine is given the track's ID: index 1 of
// {"no", "5"} sends "useSubtitle '5'" and stores 1. In the other cases nothing may be sent and the
// stored index stays -1, so a refused choice leaves no mark on a track that was not switched to.
TEST(Overlay, TrackChoicesGoThroughTheCallbacks)
{
    const QList<PlayerTrackModel> subtitles = {test::track("no", 3), test::track("5", 3)};
    const struct
    {
        const char* name;
        bool engine;
        bool lists;
        int index;
        // `sent` is the whole list of commands the engine must have recorded, and `stored` the
        // subtitle index the state must hold afterwards.
        QStringList sent;
        int stored;
    } cases[] = {
        {"switches", true, true, 1, {"useSubtitle '5'"}, 1},
        {"no engine", false, true, 1, {}, -1},
        {"engine lists no tracks", true, false, 1, {}, -1},
        {"out of range", true, true, 2, {}, -1},
        {"negative", true, true, -1, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        // The list is put on the engine itself and reloadTracks() is not called here, so the cases
        // turn on what the engine offers at the time of the choice.
        player.engine().subtitleList = subtitles;
        player.engine().listsTracks = c.lists;
        // Detaches the engine from the view model only. The fixture still owns it, so its command
        // list can be read below and must be empty.
        if (!c.engine)
            player.model().setPlayer(nullptr);
        PlayerEventActions actions;
        actions.setViewModel(&player.model());
        actions.setCallbacks(player.callbacks.get());
        actions.select(c.index, QStringLiteral("subtitle"));
        EXPECT_EQ(player.engine().commands, c.sent);
        EXPECT_EQ(player.mediaState().selectedSubtitleIndex(), c.stored);
    }
}

// A playlist choice sets the playing media in the state. Index 2 gives "c"; 3 is one past the end
// of three entries and -1 lies before it, and both must leave "c" in place.
TEST(Overlay, APlaylistChoiceMakesThatEntryPlay)
{
    Player player;
    player.mediaState().setPlaylist({media("a"), media("b"), media("c")});
    PlayerEventActions actions;
    actions.setViewModel(&player.model());
    actions.setCallbacks(player.callbacks.get());

    actions.select(2, QStringLiteral("playlist"));
    ASSERT_TRUE(player.mediaState().media());
    EXPECT_EQ(player.mediaState().media()->id, QStringLiteral("c"));
    actions.select(3, QStringLiteral("playlist")); // beyond the playlist: ignored
    actions.select(-1, QStringLiteral("playlist"));
    EXPECT_EQ(player.mediaState().media()->id, QStringLiteral("c"));
    // A track-panel choice only reaches the log; no kind means the panel's own kind.
    player.ui().setCurrentPanelType(SidePanelType::track);
    // Called without a kind, select() goes by the panel type in the UI state. The same index 0
    // that does nothing for the track panel picks entry "a" once the type is the playlist, so the
    // type has to be set before the call.
    actions.select(0);
    EXPECT_EQ(player.mediaState().media()->id, QStringLiteral("c"));
    EXPECT_TRUE(player.engine().commands.isEmpty());
    player.ui().setCurrentPanelType(SidePanelType::playlist);
    actions.select(0);
    EXPECT_EQ(player.mediaState().media()->id, QStringLiteral("a"));
}

TEST(SidePanel, TracksShowTheirMarksAndAChoiceClosesThePanel)
{
    // Made before the overlay, so that warnings given while the QML loads and lays out are caught
    // too, not just those that come after.
    const test::QmlWarnings warnings;
    Overlay overlay;
    // IDs and indexes differ by one in the video list: the third row is index 2 with ID "3". The
    // checks at the end tell them apart, as the engine must get the ID and the state the index.
    overlay.engine().videoList = {titled("1", 1, "eng", "Main"), titled("2", 1, "", "Alt"),
                                  titled("3", 1, "jpn", "Third")};
    overlay.engine().subtitleList = {titled("no", 3, "no", "Off"), titled("7", 3, "zh", "")};
    // Brings the engine's lists into the media state, which the panel's rows are made from. It has
    // to come before the panel opens, or the panel would have no rows to put the remote on.
    overlay.model().reloadTracks();
    overlay.mediaState().setSelectedVideoIndex(1);
    overlay.mediaState().setSelectedSubtitleIndex(1);
    overlay.showPanel("track");
    ASSERT_TRUE(overlay.panelIn());
    // It opens on the track in use (no sound tracks here: the subtitle), never on "Off".
    ASSERT_TRUE(overlay.stage->focused(QStringLiteral("subtitleRow1")));
    overlay.stage->grab(QStringLiteral("track-panel"));
    EXPECT_TRUE(test::itemNamed(overlay.item("subtitleRow1"), "trackMark")->isVisible());
    EXPECT_FALSE(test::itemNamed(overlay.item("subtitleRow0"), "trackMark")->isVisible());
    // The rows lay out once: the mark sits on the row's middle without a binding loop.
    EXPECT_TRUE(warnings.all().filter(QStringLiteral("Binding loop")).isEmpty())
        << warnings.all().join('\n').toStdString();

    // No audio tracks: no audio header; the other sections keep theirs.
    EXPECT_FALSE(test::itemNamed(overlay.item("audioSection"), "header")->isVisible());
    EXPECT_TRUE(test::itemNamed(overlay.item("videoSection"), "header")->isVisible());
    // The frame's `border` is a grouped property, so it is read as an object first and its `color`
    // from that. A row without a "rowFrame" would give a null pointer here, so the lambda is for
    // rows known to exist.
    const auto frame = [&](const char* row) {
        return test::itemNamed(overlay.item(QString::fromLatin1(row)), "rowFrame")
            ->property("border")
            .value<QObject*>()
            ->property("color")
            .value<QColor>();
    };
    EXPECT_EQ(frame("subtitleRow1"), QColor("#30d158"));
    EXPECT_NE(frame("subtitleRow0"), QColor("#30d158"));
    EXPECT_EQ(frame("videoRow1"), QColor("#30d158"));
    // No language, no flag; no title, the text of "unknown".
    EXPECT_FALSE(test::itemNamed(overlay.item("videoRow1"), "trackFlag")->isVisible());
    EXPECT_TRUE(test::itemNamed(overlay.item("videoRow0"), "trackFlag")->isVisible());
    // The subtitle with ID "7" has an empty title, so the row must show the replacement text
    // rather than a blank line.
    EXPECT_EQ(text(test::itemNamed(overlay.item("subtitleRow1"), "trackTitle")), QStringLiteral("Unknown"));
    EXPECT_EQ(test::itemNamed(overlay.item("subtitleRow1"), "trackSymbol")->property("name").toString(),
              QStringLiteral("captions.bubble"));
    EXPECT_EQ(test::itemNamed(overlay.item("videoRow1"), "trackSymbol")->property("name").toString(),
              QStringLiteral("film.fill"));

    // Up past "Off" to the third video row: the choice, then the panel closes.
    overlay.stage->press(Qt::Key_Up);
    overlay.stage->press(Qt::Key_Up);
    // From subtitleRow1 the first Up goes to subtitleRow0, the "Off" entry, and the second to
    // videoRow2. The audio section has no rows and must be stepped over, or the remote would stop
    // on nothing.
    ASSERT_TRUE(overlay.stage->focused(QStringLiteral("videoRow2")));
    overlay.stage->press(Qt::Key_Return);
    EXPECT_EQ(overlay.engine().commands, QStringList{"useVideo '3'"});
    EXPECT_EQ(overlay.mediaState().selectedVideoIndex(), 2);
    EXPECT_FALSE(overlay.ui().showingSidePanel());
}

// A text that reads: not the glyph of a symbol, which is a picture drawn from a font.
bool readText(QQuickItem* item)
{
    // The text class is matched by its name because Qt Quick has no public C++ header for it. A
    // text whose parent has a `glyph` property is a symbol and is left out, so its pixel size does
    // not count as text that is too small to read.
    return item->inherits("QQuickText") && !item->property("text").toString().isEmpty() &&
           !(item->parentItem() && item->parentItem()->property("glyph").isValid());
}

// Every item under `root` that is drawn: shown (with every parent) and not fully transparent.
QList<QQuickItem*> drawnItems(QQuickItem* root)
{
    QList<QQuickItem*> found;
    // Stopping here drops the whole subtree: children are drawn with their parent's opacity
    // applied, so nothing under a fully transparent item shows. Otherwise the list starts with
    // `root` itself, and for that reason the margin check below has to leave the column out by
    // name.
    if (!root->isVisible() || root->opacity() <= 0)
        return found;
    found.append(root);
    for (QQuickItem* child : root->childItems())
        found += drawnItems(child);
    return found;
}

// On a television: the panel with its frame inside the overscan margins (80 left and right,
// 60 top and bottom), its texts at least 24 pixels, and the tracks that play marked with a
// check mark before the viewer chose any. The grab shows nothing of the panel in the margin
// band: there the picture is the dimmed stage alone, as on the left. Run on both scene graphs.
TEST(SidePanel, LiesInsideTheMarginsReadablyAndMarksTheTracksThatPlay)
{
    Overlay overlay;
    overlay.engine().videoList = {titled("1", 1, "eng", "Main")};
    overlay.engine().audioList = {
        titled("1", 2, "eng", "English commentary with a title far too long to fit"),
        titled("2", 2, "jpn", "Japanese")};
    overlay.engine().subtitleList = {titled("no", 3, "no", "Off"), titled("3", 3, "zh", "Chinese"),
                                     titled("4", 3, "fra", "French")};
    // These are track IDs within each kind, not indexes. Audio "2" is row 1 and subtitle "3" is
    // row 1 as well, because the "Off" entry takes row 0 there.
    overlay.engine().currentVideo = QStringLiteral("1");
    overlay.engine().currentAudio = QStringLiteral("2");
    overlay.engine().currentSubtitle = QStringLiteral("3");
    overlay.model().reloadTracks();
    // The viewer has chosen nothing, so the marks below can come only from the tracks the engine
    // reports as playing.
    EXPECT_EQ(overlay.mediaState().selectedAudioIndex(), PlayerMediaState::none);
    overlay.showPanel("track");
    ASSERT_TRUE(overlay.panelIn());
    // It opens on the sound track that plays.
    ASSERT_TRUE(overlay.stage->focused(QStringLiteral("audioRow1")));

    const auto marked = [&](const QString& row) {
        return test::itemNamed(overlay.item(row), QStringLiteral("trackMark"))->isVisible();
    };
    // One row per kind is marked, and the "Off" entry is not, as a subtitle plays. The two
    // long-titled and short-titled audio rows are both asked, so a mark on every row or on the
    // first one fails.
    for (const auto& [row, expected] :
         std::initializer_list<std::pair<const char*, bool>>{{"videoRow0", true},
                                                             {"audioRow0", false},
                                                             {"audioRow1", true},
                                                             {"subtitleRow0", false},
                                                             {"subtitleRow1", true},
                                                             {"subtitleRow2", false}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(marked(QString::fromLatin1(row)), expected);
    }

    QQuickItem* column = overlay.item("panelColumn");
    // The allowed area runs from 80 to 1840 across and from 60 to 1020 down. The column is mapped
    // to scene coordinates first, since its own x and y are relative to its parent.
    const QRectF inside(80, 60, 1920 - 160, 1080 - 120);
    const QRectF frame = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
    EXPECT_TRUE(inside.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Two separate rules are checked per item: readable texts have at least 24 pixels, and texts
    // or items that take the focus end before the right margin. The long English audio title above
    // is there to strain the second rule. The half pixel of slack allows for fractional layout
    // positions.
    for (QQuickItem* item : drawnItems(column)) {
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const bool text = item->inherits("QQuickText");
        if (readText(item))
            EXPECT_GE(item->property("font").value<QFont>().pixelSize(), 24)
                << item->property("text").toString().toStdString();
        // What the clip of the list hides is not on screen.
        const bool listed = item != column && column->mapRectToScene(column->clipRect()).intersects(area);
        if ((text || item->activeFocusOnTab()) && listed && area.width() > 0)
            EXPECT_LE(area.right(), inside.right() + 0.5) << item->objectName().toStdString();
    }

    // The picture: the right margin band is the dimmed stage only, as the left one is.
    QQuickWindow& window = overlay.stage->window();
    ASSERT_TRUE(waitUntil([&] { return overlay.item("dimLayer")->property("opacity").toReal() >= 1; }));
    // Converted to one fixed 32-bit format, so that pixels can be compared as plain numbers
    // whatever format the scene graph delivered.
    const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    // The picture must be one pixel per scene unit, or the coordinates used below would point at
    // the wrong places.
    ASSERT_EQ(image.width(), 1920);
    // A point in the left margin band, 40 from the edge at half height, where no panel is. Its
    // colour is the dimmed stage, and the whole right band must match it.
    const QRgb stage = image.pixel(40, 540);
    int other = 0;
    // Takes every third pixel in both directions. Columns 1842 to 1917 make 26 and rows 0 to 1077
    // make 360, so 9360 points are compared. The start at 1920 - 78 lies two pixels beyond the
    // margin's edge at 1840.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 1920 - 78; x < 1920; x += 3)
            other += image.pixel(x, y) != stage ? 1 : 0;
    }
    EXPECT_EQ(other, 0) << "pixels of the panel in the right margin band";
    overlay.stage->grab(QStringLiteral("track-panel-margins"));

    // The viewer's choice moves the mark from the track that played.
    overlay.stage->press(Qt::Key_Up);
    ASSERT_TRUE(overlay.stage->focused(QStringLiteral("audioRow0")));
    overlay.stage->press(Qt::Key_Return);
    // The choice closes the panel, so it is opened again to see the marks anew. A stored choice
    // takes precedence over the track reported as playing: row 0 gains the mark and row 1 loses
    // it.
    EXPECT_EQ(overlay.mediaState().selectedAudioIndex(), 0);
    overlay.showPanel("track");
    ASSERT_TRUE(overlay.panelIn());
    EXPECT_TRUE(marked(QStringLiteral("audioRow0")));
    EXPECT_FALSE(marked(QStringLiteral("audioRow1")));
}

// The playlist panel keeps the margins and readable sizes too.
TEST(SidePanel, ThePlaylistLiesInsideTheMarginsReadably)
{
    Overlay overlay;
    QList<ORVXMediaModel> items;
    // Twelve entries with long titles and wrapping overviews fill the panel, so the size rule is
    // checked on titles and descriptions alike and the frame on a column full of content.
    for (int i = 0; i < 12; ++i) {
        ORVXMediaModel item =
            media(QString::number(i), QStringLiteral("Episode %1 with a long title").arg(i + 1));
        item.overview = QStringLiteral("What happens in this episode, told at some length so that it wraps.");
        items.append(item);
    }
    overlay.mediaState().setPlaylist(items);
    overlay.mediaState().setMedia(items.at(2));
    overlay.showPanel("playlist");
    ASSERT_TRUE(overlay.panelIn());
    QQuickItem* column = overlay.item("panelColumn");
    const QRectF inside(80, 60, 1920 - 160, 1080 - 120);
    EXPECT_TRUE(inside.contains(column->mapRectToScene(QRectF(0, 0, column->width(), column->height()))));
    for (QQuickItem* item : drawnItems(column)) {
        if (readText(item))
            EXPECT_GE(item->property("font").value<QFont>().pixelSize(), 24)
                << item->property("text").toString().toStdString();
    }
    overlay.stage->grab(QStringLiteral("playlist-panel-margins"));
}

TEST(SidePanel, AnAudioTrackShowsTheWaveform)
{
    Overlay overlay;
    overlay.engine().audioList = {titled("1", 2, "fr", "Français")};
    overlay.model().reloadTracks();
    overlay.showPanel("track");
    ASSERT_TRUE(overlay.panelIn());
    QQuickItem* row = nullptr;
    // The assignment inside the condition keeps the row once it appears. The column being in place
    // does not by itself mean that the row has been made.
    ASSERT_TRUE(waitUntil([&] { return (row = overlay.item("audioRow0")) != nullptr; }));
    EXPECT_EQ(test::itemNamed(row, "trackSymbol")->property("name").toString(), QStringLiteral("waveform"));
}

TEST(SidePanel, PictureSectionShowsRotationAndZoomAndResets)
{
    // Angles are given in radians and shown in whole degrees, cut toward zero: -0.5 rad is about
    // -28.6 degrees and reads "-28°", where rounding would give "-29°". The zoom has one decimal
    // and an "x".
    const struct
    {
        double angle;
        double zoom;
        const char* degrees;
        const char* factor;
    } cases[] = {{std::numbers::pi / 2, 1.0, "90°", "1.0x"},
                 {-0.5, 1.5, "-28°", "1.5x"},
                 {std::numbers::pi, 2.0, "180°", "2.0x"}};
    Overlay overlay;
    // On the television the picture neither turns nor changes orientation: no such rows.
    overlay.showPanel("track");
    ASSERT_TRUE(overlay.panelIn());
    ASSERT_NE(overlay.item("zoomRow"), nullptr);
    EXPECT_FALSE(overlay.item("rotationRow")->isVisible());
    EXPECT_FALSE(overlay.item("orientationRow")->isVisible());
    ASSERT_NE(overlay.item("orientationHeader"), nullptr);
    EXPECT_FALSE(overlay.item("orientationHeader")->isVisible());
    // Changes the device type on the finished panel. The three items must appear without reopening
    // it, so their visibility has to follow the property rather than be settled once when the
    // panel is made.
    overlay.item("sidePanel")->setProperty("deviceType", 1);
    EXPECT_TRUE(overlay.item("rotationRow")->isVisible());
    EXPECT_TRUE(overlay.item("orientationRow")->isVisible());
    EXPECT_TRUE(overlay.item("orientationHeader")->isVisible());
    PlayerViewTransformState& transform = *overlay.model().videoUIState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The texts are read right after the setters, so they have to follow the transform state
        // directly; no wait covers a late update.
        transform.setRotationAngle(c.angle);
        transform.setScaleFactor(c.zoom);
        EXPECT_EQ(text(test::itemNamed(overlay.item("rotationRow"), "rowValue")),
                  QString::fromUtf8(c.degrees));
        EXPECT_EQ(text(test::itemNamed(overlay.item("zoomRow"), "rowValue")), QString::fromLatin1(c.factor));
    }
    // Emits the button's signal directly, without focus or keys, so this part tests what the
    // button does and not how one gets to it. The reset must bring back both values left by the
    // last case, an angle of pi and a zoom of 2.
    QMetaObject::invokeMethod(overlay.item("resetButton"), "activated");
    EXPECT_EQ(transform.rotationAngle(), 0.0);
    EXPECT_EQ(transform.scaleFactor(), 1.0);

    // The orientations only store the choice.
    transform.setRotationAngle(1.0);
    // In the order of the panel's buttons: orientation0 is landscape right, orientation1 portrait,
    // orientation2 landscape left.
    const VideoOrientation expected[] = {VideoOrientation::landscapeRight, VideoOrientation::portrait,
                                         VideoOrientation::landscapeLeft};
    for (int i = 0; i < 3; ++i) {
        QMetaObject::invokeMethod(overlay.item(QStringLiteral("orientation%1").arg(i)), "activated");
        EXPECT_EQ(overlay.model().settingsState()->orientation(), expected[i]);
    }
    // The angle was set to 1.0 just before the loop, away from its reset value, so a button that
    // also turned or reset the picture would show here.
    EXPECT_EQ(transform.rotationAngle(), 1.0);
    EXPECT_EQ(transform.scaleFactor(), 1.0);

    // The comment switch flips the setting.
    QMetaObject::invokeMethod(overlay.item("danmakuSwitchRow"), "activated");
    // Comments are visible by default, so one flip ends at false.
    EXPECT_FALSE(overlay.model().settingsState()->isDanmakuVisible());
}

// Playback is at "b", where the panel opens. The first Down goes to "c" and the second has to stay
// there: were the list to wrap round, Return would pick "a". Unlike a choice in the track panel,
// this one leaves the panel open.
TEST(SidePanel, ThePlaylistStaysOpenOnAChoice)
{
    Overlay overlay;
    overlay.mediaState().setPlaylist({media("a", "One"), media("b", "Two"), media("c", "Three")});
    overlay.mediaState().setMedia(media("b"));
    overlay.showPanel("playlist");
    ASSERT_TRUE(overlay.panelIn());
    ASSERT_TRUE(overlay.stage->focused(QStringLiteral("playlist")));
    overlay.stage->grab(QStringLiteral("playlist-panel"));
    overlay.stage->press(Qt::Key_Down);
    overlay.stage->press(Qt::Key_Down);
    overlay.stage->press(Qt::Key_Return);
    EXPECT_EQ(overlay.mediaState().media()->id, QStringLiteral("c"));
    EXPECT_TRUE(overlay.ui().showingSidePanel());
}

// The playlist opens on the entry that plays, in view however far down the season it is,
// with the remote on it; with none of its entries playing, on the first.
TEST(SidePanel, ThePlaylistOpensOnThePlayingEntryInView)
{
    // `playing` is an index into the entries, and -1 stands for playing something outside the
    // list. The long lists are there so that the entry lies far beyond the first screenful and the
    // list has to scroll to it.
    const struct
    {
        const char* name;
        int entries;
        int playing;
    } cases[] = {
        {"the third of three", 3, 2},
        {"far down a long season", 40, 30},
        {"the last of a long season", 40, 39},
        {"none of the list", 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay overlay;
        QList<ORVXMediaModel> items;
        for (int i = 0; i < c.entries; ++i)
            items.append(media(QString::number(i), QStringLiteral("Episode %1").arg(i + 1)));
        overlay.mediaState().setPlaylist(items);
        // For -1 the media gets an id that no entry has, since the entries are numbered "0", "1"
        // and so on. Something does play then, but no row may be marked for it.
        overlay.mediaState().setMedia(c.playing >= 0 ? items.at(c.playing) : media("elsewhere"));
        overlay.showPanel("playlist");
        ASSERT_TRUE(overlay.panelIn());
        ASSERT_TRUE(overlay.stage->focused(QStringLiteral("playlist")));
        QQuickItem* list = overlay.item("playlist");
        // With nothing of the list playing, max(-1, 0) gives the first row as the current one.
        // Current and selected are different things: that row has the remote but must not carry
        // the playing mark.
        const int expected = std::max(c.playing, 0);
        EXPECT_EQ(list->property("currentIndex").toInt(), expected);
        auto* current = list->property("currentItem").value<QQuickItem*>();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->property("isSelected").toBool(), c.playing >= 0);
        // Wholly within what the list shows.
        const QRectF at = current->mapRectToItem(list, QRectF(0, 0, current->width(), current->height()));
        // Coordinates relative to the list item, not to its scrolled content, so 0 is the top of
        // the visible part. An entry cut off at either edge fails, not just one wholly out of
        // view.
        EXPECT_GE(at.top(), 0.0);
        EXPECT_LE(at.bottom(), list->height());
        if (c.playing == 30)
            overlay.stage->grab(QStringLiteral("playlist-panel-opens-on-the-playing-entry"));
    }
}

// The missing id counts as empty on the playing side only. With nothing playing, or a media
// without id, the entry whose id is the empty string is marked, while the third entry, which has
// no id at all, stays unmarked.
TEST(SidePanel, PlaylistMarksReadAMissingIdAsEmpty)
{
    const struct
    {
        const char* name;
        std::optional<ORVXMediaModel> playing;
        QList<bool> marks;
    } cases[] = {
        {"nothing playing", std::nullopt, {true, false, false}},
        {"playing without id", media(std::nullopt), {true, false, false}},
        {"playing b", media("b"), {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the model, which is handed a plain pointer to it; the state must outlive
        // the model.
        PlayerMediaState state;
        state.setPlaylist({media(QString()), media("b"), media(std::nullopt)});
        state.setMedia(c.playing);
        PlaylistItemsModel model;
        model.setMediaState(&state);
        QList<bool> marks;
        for (int row = 0; row < model.rowCount(); ++row)
            marks.append(model.data(model.index(row), PlaylistItemsModel::IsSelectedRole).toBool());
        EXPECT_EQ(marks, c.marks);
    }
}

// One model is carried through every change of the state without being set up again, so each
// answer must come from the state as it is at the time of asking.
TEST(TrackListModel, FlagsAndMarksFollowTheState)
{
    PlayerMediaState state;
    // The language is upper case with a trailing space on purpose: the model must tidy it before
    // looking up the flag, so that "ZH " gives the same flag as "zh".
    state.setAudios({titled("1", 2, "ZH ", "A"), titled("2", 2, "", "B")});
    PlayerTrackListModel model;
    model.setMediaState(&state);
    model.setKind(QStringLiteral("audio"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0), PlayerTrackListModel::FlagRole).toString(),
              LanguageFlagMapper::flag(QStringLiteral("zh")));
    state.setSelectedAudioIndex(1);
    EXPECT_TRUE(model.data(model.index(1), PlayerTrackListModel::IsSelectedRole).toBool());
    // An index past the two rows marks none of them. It must not fall back to the playing track or
    // to the last row.
    state.setSelectedAudioIndex(7); // beyond the list: no row
    EXPECT_FALSE(model.data(model.index(0), PlayerTrackListModel::IsSelectedRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), PlayerTrackListModel::IsSelectedRole).toBool());
    // Before a choice, the track the engine plays carries the mark.
    state.setSelectedAudioIndex(PlayerMediaState::none);
    // The audio index is the middle argument, after video and before subtitle. With no choice
    // stored, row 0 is marked and selectedIndex() reports it too, so the panel can open on the
    // playing track.
    state.setPlayingTracks(PlayerMediaState::none, 0, PlayerMediaState::none);
    EXPECT_TRUE(model.data(model.index(0), PlayerTrackListModel::IsSelectedRole).toBool());
    EXPECT_EQ(model.selectedIndex(), 0);
    // A stored choice outranks the playing track, which is still set to row 0 in the state.
    state.setSelectedAudioIndex(1);
    EXPECT_FALSE(model.data(model.index(0), PlayerTrackListModel::IsSelectedRole).toBool());
    EXPECT_TRUE(model.data(model.index(1), PlayerTrackListModel::IsSelectedRole).toBool());
    state.setAudios({});
    EXPECT_EQ(model.count(), 0);
}

// The options menu alone, with a recording of what its actions received.
// The "off" entry's sign is Chinese script: shown on Chinese screens only, and a change of the
// language shown reaches rows already made.
TEST(TrackListModel, TheOffEntrysSignFollowsTheLanguageShown)
{
    PlayerMediaState state;
    state.setSubtitles({titled("no", 3, "no", "Off"), titled("7", 3, "fra", "French")});
    PlayerTrackListModel model;
    model.setMediaState(&state);
    model.setKind(QStringLiteral("subtitle"));
    const auto flag = [&](int row) {
        return model.data(model.index(row), PlayerTrackListModel::FlagRole).toString();
    };
    // Counts the announcements, as a view that already has its rows asks again only when told of a
    // change. Exactly one is expected for each switch of language.
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    EXPECT_EQ(flag(0), QString());
    {
        // The scope switches to Chinese here and back when the block ends, which is the second
        // announcement. The check before the block needs a language other than Chinese to be in
        // use at the start.
        const test::LanguageScope chinese(UiLanguage::Language::Chinese);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(flag(0), LanguageFlagMapper::flag(QStringLiteral("no")));
    }
    EXPECT_EQ(changes, 2);
    // The "off" row loses its sign again, while the French row keeps its flag: the language shown
    // matters for the "no" entry alone.
    EXPECT_EQ(flag(0), QString());
    EXPECT_EQ(flag(1), LanguageFlagMapper::flag(QStringLiteral("fra")));
}

// A player whose menu is built by open() rather than by the constructor, so that a test can first
// fill the engine's lists and the settings. The actions append a line each to the root's
// `received` text, except for the comment switch, which goes through the real callbacks and so
// changes the real setting.
struct Menu : Player
{
    std::unique_ptr<PlayerStage> stage;

    // May be called again: the new stage replaces the old one, with an empty record. Without the
    // video action QML gets null in its place, which stands for an action that nobody set. The
    // three font families are fixed names, so the rows do not depend on the fonts installed.
    void open(bool withVideoAction = true)
    {
        QVariantMap initial = properties();
        initial.insert("withVideo", withVideoAction);
        initial.insert("families", QStringList{"Alpha", "Beta", "Gamma"});
        stage = std::make_unique<PlayerStage>(
            "Item {\n"
            "  id: root\n"
            "  width: 1920; height: 1080\n"
            "  required property var viewModel\n"
            "  required property var callbacks\n"
            "  required property var clock\n"
            "  required property bool withVideo\n"
            "  required property var families\n"
            "  property string received: ''\n"
            "  function note(text) { received += (received === '' ? '' : '\\n') + text }\n"
            "  PlayerContextMenu {\n"
            "    objectName: 'menu'\n"
            "    x: 700; y: 200; width: 520; height: implicitHeight; focus: true\n"
            "    playbackState: root.viewModel.playbackState; mediaState: root.viewModel.mediaState\n"
            "    uiState: root.viewModel.uiState; settingsState: root.viewModel.settingsState\n"
            "    fontFamilies: root.families\n"
            "    speedAction: v => root.note('speed ' + v)\n"
            "    audioAction: v => root.note('audio ' + v)\n"
            "    videoAction: root.withVideo ? (v => root.note('video ' + v)) : null\n"
            "    subtitleAction: v => root.note('subtitle ' + v)\n"
            "    danmakuAction: () => root.callbacks.toggleDanmaku()\n"
            "    subtitleFontAction: v => root.note('subtitleFont ' + v)\n"
            "    danmakuFontAction: v => root.note('danmakuFont ' + v)\n"
            "    onClosed: root.note('closed')\n"
            "  }\n"
            "}\n",
            initial);
    }

    // One entry per action in the order received, with "closed" among them, so tests can check
    // that the value was handed over before the menu closed. An untouched record gives an empty
    // list, because empty parts are skipped.
    QStringList notes() const
    {
        return stage->root()->property("received").toString().split('\n', Qt::SkipEmptyParts);
    }
    QQuickItem* menu() const { return stage->item("menu"); }
    QStringList entryKinds() const
    {
        QStringList kinds;
        for (const QVariant& entry : menu()->property("entries").toList())
            kinds.append(entry.toMap().value("kind").toString());
        return kinds;
    }
    // Sets the property directly and skips the keys. The rows may come later, so callers wait for
    // row() to give the last one they need before asking checked().
    void openSubmenu(const char* kind) { menu()->setProperty("submenu", QString::fromLatin1(kind)); }
    // Looks in the submenu's list and not in the whole menu, so the entries of the main list
    // cannot be found by mistake.
    QQuickItem* row(int index) const
    {
        return test::itemNamed(menu()->property("subList").value<QQuickItem*>(),
                               QStringLiteral("row%1").arg(index));
    }
    // Needs an existing row; a null one would be looked into here.
    bool checked(int index) const { return test::itemNamed(row(index), "checkmark")->isVisible(); }
    // Arguments go in as QVariant because that is how Qt exposes the untyped parameters of a QML
    // function; with other types the call would not find its function.
    void choose(const char* kind, int index)
    {
        QMetaObject::invokeMethod(menu(), "choose", Q_ARG(QVariant, QString::fromLatin1(kind)),
                                  Q_ARG(QVariant, index));
    }
};

TEST(ContextMenu, SpeedRowsMarkTheNearestSpeed)
{
    const struct
    {
        double speed;
        int marked;
    } cases[] = {{1.004, 1}, {1.1, -1}, {2.75, 5}, {0.75, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Menu menu;
        menu.model().settingsState()->setPlaybackSpeed(c.speed);
        menu.open();
        menu.openSubmenu("speed");
        // Row 5 is the last of the six, so waiting for it lets the loop below look at all of them.
        ASSERT_TRUE(waitUntil([&] { return menu.row(5) != nullptr; }));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(menu.checked(i), i == c.marked) << i;
        EXPECT_EQ(text(test::itemNamed(menu.row(5), "rowText")), QStringLiteral("2.75x"));
    }
}

// Without any tracks, the video, audio and subtitle entries are all missing and the rest keeps its
// order. The second menu has video and audio but no subtitles, so just those two come in, between
// the speed and the divider.
TEST(ContextMenu, EmptyTrackListsHideTheirSubmenus)
{
    Menu menu;
    menu.open();
    EXPECT_EQ(menu.entryKinds(), (QStringList{"speed", "divider", "subtitleFont", "danmakuFont", "danmaku"}));

    Menu withTracks;
    withTracks.engine().videoList = {test::track("1", 1)};
    withTracks.engine().audioList = {test::track("1", 2)};
    withTracks.model().reloadTracks();
    withTracks.open();
    EXPECT_EQ(withTracks.entryKinds(),
              (QStringList{"speed", "video", "audio", "divider", "subtitleFont", "danmakuFont", "danmaku"}));
    withTracks.stage->grab(QStringLiteral("context-menu"));
}

TEST(ContextMenu, VideoRowsMarkAndHandTheirPosition)
{
    Menu menu;
    // The second track has a language and no title, so its row has to join the flag to the
    // replacement text.
    menu.engine().videoList = {titled("1", 1, "eng", "One"), titled("2", 1, "jpn", ""),
                               titled("3", 1, "", "Three")};
    menu.model().reloadTracks();
    menu.mediaState().setSelectedVideoIndex(1);
    menu.open();
    // Enter on the video entry opens its rows with the current one focused.
    menu.stage->press(Qt::Key_Down);
    menu.stage->press(Qt::Key_Return);
    ASSERT_TRUE(menu.stage->focused(QStringLiteral("submenu-video")));
    menu.stage->grab(QStringLiteral("context-menu-video"));
    EXPECT_FALSE(menu.checked(0));
    EXPECT_TRUE(menu.checked(1));
    EXPECT_EQ(text(test::itemNamed(menu.row(1), "rowText")),
              LanguageFlagMapper::flag("jpn") + " " + QStringLiteral("Unknown"));
    menu.stage->press(Qt::Key_Down);
    menu.stage->press(Qt::Key_Return);
    // The action gets the row's index, 2, and not the track's ID, "3". Focus began on the marked
    // row 1, so a single Down was enough to get there, and the value is noted before the closing.
    EXPECT_EQ(menu.notes(), (QStringList{"video 2", "closed"}));
}

// Choosing a row whose action is null must neither raise an error nor record a value, yet the menu
// still closes as after any other choice.
TEST(ContextMenu, AnUnsetActionMakesItsRowsInert)
{
    Menu menu;
    menu.engine().videoList = {test::track("1", 1), test::track("2", 1)};
    menu.model().reloadTracks();
    menu.open(false);
    menu.choose("video", 1);
    EXPECT_EQ(menu.notes(), QStringList{"closed"});
}

// Font rows hand over the family name, not the index as the video rows do: row 2 gives "Gamma".
// Each row is also drawn in the family it names, which the check on row 2's own font shows.
TEST(ContextMenu, FontRowsMarkTheSelectedFamily)
{
    Menu menu;
    menu.model().settingsState()->setSelectedSubtitleFont(QStringLiteral("Beta"));
    menu.open();
    menu.openSubmenu("subtitleFont");
    ASSERT_TRUE(waitUntil([&] { return menu.row(2) != nullptr; }));
    EXPECT_EQ(QList<bool>({menu.checked(0), menu.checked(1), menu.checked(2)}),
              QList<bool>({false, true, false}));
    EXPECT_EQ(test::itemNamed(menu.row(2), "rowText")->property("font").value<QFont>().family(),
              QStringLiteral("Gamma"));
    // Left goes back to the entries.
    menu.menu()->property("subList").value<QQuickItem*>()->forceActiveFocus();
    menu.stage->press(Qt::Key_Left);
    EXPECT_TRUE(menu.stage->focused(QStringLiteral("menuEntries")));
    menu.choose("subtitleFont", 2);
    EXPECT_EQ(menu.notes(), (QStringList{"subtitleFont Gamma", "closed"}));
}

// The entry's title offers the opposite of the current setting: "hide" while comments are shown,
// "show" once they are not. The expected words go through the translation, so the test holds in
// whichever language is in use.
TEST(ContextMenu, TheCommentEntryFollowsTheSetting)
{
    Menu menu;
    menu.open();
    const auto title = [&] { return text(test::itemNamed(menu.stage->item("entry-danmaku"), "entryTitle")); };
    EXPECT_EQ(title(), QCoreApplication::translate("Orvane", "隐藏弹幕"));
    // With no tracks loaded the entries are speed, divider, subtitleFont, danmakuFont and danmaku.
    // The divider counts as one, so the comment entry is index 4; adding tracks to this test would
    // shift it.
    QMetaObject::invokeMethod(menu.menu(), "openEntry", Q_ARG(QVariant, 4));
    EXPECT_FALSE(menu.model().settingsState()->isDanmakuVisible());
    menu.open();
    EXPECT_EQ(title(), QCoreApplication::translate("Orvane", "显示弹幕"));
}

// The Bilibili-style bar under the control layer.
TEST(BilibiliBar, ImagesFollowTheStateAndControlsAct)
{
    ControlLayer controls(QStringLiteral("bilibiliStyle"));
    // A playlist, so that its icon is there to walk to.
    controls.mediaState().setPlaylist({media("a", "One")});
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bar = controls.stage->item("bilibiliStyleBar")) != nullptr; }));
    const auto icon = [&](const char* name) {
        return controls.stage->item(QString::fromLatin1(name))->property("iconName").toString();
    };
    // Before a duration is known both times read as zeros, with the hours already there, so the
    // text does not change its form when the values come.
    EXPECT_EQ(text(controls.stage->item("timeText")), QStringLiteral("00:00:00 / 00:00:00"));
    controls.model().mediaPlaybackState()->setDuration(7200);
    // 3725 s is 1 h, 2 min and 5 s, shown as 01:02:05; the 7200 s of the duration are 02:00:00.
    controls.model().mediaPlaybackState()->setProgress(3725);
    EXPECT_EQ(text(controls.stage->item("timeText")), QStringLiteral("01:02:05 / 02:00:00"));
    QQuickItem* content = controls.stage->item("controlContent");
    ASSERT_TRUE(waitUntil([&] { return content->opacity() == 1.0; }));
    controls.stage->grab(QStringLiteral("bilibili-bar"));

    controls.model().playbackState()->setIsPlaying(true);
    // The icon shows what a press will do, not what is going on: pause while playing, play while
    // paused. The Return below goes through the callbacks and has to change the state, from which
    // the icon then follows.
    EXPECT_EQ(icon("playPauseButton"), QStringLiteral("ic_fluent_pause_48_filled"));
    ASSERT_TRUE(controls.stage->focused(QStringLiteral("playPauseButton")));
    controls.stage->press(Qt::Key_Return);
    EXPECT_FALSE(controls.model().playbackState()->isPlaying());
    EXPECT_EQ(icon("playPauseButton"), QStringLiteral("ic_fluent_play_48_filled"));

    // Close to the end on purpose: the forward step from 95 s must stop at the duration, so the
    // engine is sent 100 and nothing beyond it.
    controls.model().mediaPlaybackState()->setDuration(100);
    controls.model().mediaPlaybackState()->setProgress(95);
    controls.stage->press(Qt::Key_Right);
    controls.stage->press(Qt::Key_Return);
    EXPECT_EQ(controls.engine().commands.last(), QStringLiteral("seek 100"));

    // The remote has moved from play to forward and now goes on to mute. From here the walk needs
    // the bar's order of buttons: play, forward, mute, options, playlist, tracks.
    EXPECT_EQ(icon("muteButton"), QStringLiteral("ic_fluent_speaker_0_20_filled"));
    controls.stage->press(Qt::Key_Right);
    controls.stage->press(Qt::Key_Return);
    EXPECT_EQ(icon("muteButton"), QStringLiteral("ic_fluent_speaker_mute_20_filled"));

    controls.stage->press(Qt::Key_Right); // options
    controls.stage->press(Qt::Key_Right); // playlist
    controls.stage->press(Qt::Key_Return);
    EXPECT_EQ(controls.ui().currentPanelType(), SidePanelType::playlist);
    // Opening the playlist panel must leave the remote on the bar in this stage, as the next Right
    // goes on from the playlist button. The second panel replaces the first in the state, and the
    // showing flag stays set.
    controls.stage->press(Qt::Key_Right); // tracks
    controls.stage->press(Qt::Key_Return);
    EXPECT_EQ(controls.ui().currentPanelType(), SidePanelType::track);
    EXPECT_TRUE(controls.ui().showingSidePanel());
}

} // namespace

// The side panel and the menus in each language, grabbed for people to look at: English shows
// no Chinese, Chinese shows the panel's and the menu's own words.
TEST(SidePanel, PanelAndMenusShowOneLanguage)
{
    for (const UiLanguage::Language language :
         {UiLanguage::Language::English, UiLanguage::Language::Chinese}) {
        const bool english = language == UiLanguage::Language::English;
        const QString suffix = english ? QStringLiteral("-en") : QStringLiteral("-zh");
        SCOPED_TRACE(english ? "English" : "Chinese");
        // Comes before the overlay and the menu, so that both are built in this language and are
        // gone again before the old one is restored at the end of the turn.
        const test::LanguageScope scope(language);
        // English fails on any Chinese text at all, while Chinese asks for at least one, since
        // numbers and the Latin track titles may stand beside it. On failure the message lists the
        // offending texts, or in Chinese everything that was shown.
        const auto check = [english](const char* what, QQuickItem* root) {
            const QStringList chinese = test::chineseShownTexts(root);
            if (english)
                EXPECT_TRUE(chinese.isEmpty()) << what << ": " << chinese.join(u" | ").toStdString();
            else
                EXPECT_FALSE(chinese.isEmpty())
                    << what << ": " << test::shownTexts(root).join(u" | ").toStdString();
        };

        Overlay overlay;
        overlay.engine().videoList = {titled("1", 1, "eng", "Main")};
        overlay.engine().audioList = {test::track("1", 2)};
        // The titles put in here are Latin in both languages, so Chinese text found by the check
        // comes from the panel itself and not from this test's data.
        overlay.engine().subtitleList = {titled("no", 3, "no", "Off"), titled("7", 3, "fra", "")};
        overlay.model().reloadTracks();
        overlay.showPanel("track");
        ASSERT_TRUE(overlay.panelIn());
        overlay.stage->grab(QStringLiteral("track-panel") + suffix);
        check("track panel", overlay.item("panelColumn"));

        Menu menu;
        menu.engine().videoList = {test::track("1", 1)};
        menu.engine().audioList = {test::track("1", 2)};
        menu.model().reloadTracks();
        menu.open();
        menu.stage->grab(QStringLiteral("context-menu") + suffix);
        check("menu", menu.stage->root());
        menu.openSubmenu("speed");
        ASSERT_TRUE(waitUntil([&] { return menu.row(5) != nullptr; }));
        menu.stage->grab(QStringLiteral("context-menu-speed") + suffix);
        // Only numbers there: nothing Chinese in either language.
        EXPECT_TRUE(test::chineseShownTexts(menu.stage->root()).isEmpty());
    }
}

// The engines' "off" entry of a kind, in the panel and the menu: the English word alone; the
// Chinese screens keep the sign of their own script before their word.
TEST(SidePanel, TheOffRowShowsEachLanguagesOwnText)
{
    // `signShown` is asked twice per language: as the visibility of the panel's flag item, and as
    // the start of the menu row's text.
    struct Case
    {
        UiLanguage::Language language;
        const char* name;
        bool signShown;
        QString text;
    };
    const Case cases[] = {
        {UiLanguage::Language::English, "English", false, QStringLiteral("Off")},
        {UiLanguage::Language::Chinese, "Chinese", true, QStringLiteral("禁用")},
    };
    const QString sign = LanguageFlagMapper::flag(QStringLiteral("no"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::LanguageScope scope(c.language);
        // As the engines list it: its title in the language shown when the list is read.
        const PlayerTrackModel off = titled("no", 3, "no", QCoreApplication::translate("Orvane", "禁用"));
        // Makes sure that the translation in use gives the word this case expects. Otherwise the
        // later comparisons would fail for a reason that has nothing to do with the rows.
        ASSERT_EQ(off.title, c.text);

        Overlay overlay;
        overlay.engine().subtitleList = {off, titled("7", 3, "fra", "French")};
        overlay.model().reloadTracks();
        overlay.showPanel("track");
        ASSERT_TRUE(overlay.panelIn());
        overlay.stage->grab(QStringLiteral("track-panel-off-") + QString::fromLatin1(c.name).toLower());
        // The panel keeps sign and word in two items, so hiding the sign is enough there. The
        // title must be the bare word in both languages.
        QQuickItem* const offRow = overlay.item("subtitleRow0");
        EXPECT_EQ(test::itemNamed(offRow, "trackFlag")->isVisible(), c.signShown);
        EXPECT_EQ(text(test::itemNamed(offRow, "trackTitle")), c.text);
        // The other rows keep their flags.
        EXPECT_TRUE(test::itemNamed(overlay.item("subtitleRow1"), "trackFlag")->isVisible());

        Menu menu;
        menu.engine().subtitleList = {off, titled("7", 3, "fra", "French")};
        menu.model().reloadTracks();
        menu.open();
        menu.openSubmenu("subtitle");
        ASSERT_TRUE(waitUntil([&] { return menu.row(1) != nullptr; }));
        // The menu puts both into one string, so in English neither the sign nor the space after
        // it may remain: the text is "Off" exactly. The French row keeps its flag in both
        // languages, which shows that the rule is for the "no" entry and not for flags as such.
        EXPECT_EQ(text(test::itemNamed(menu.row(0), "rowText")), c.signShown ? sign + " " + c.text : c.text);
        EXPECT_EQ(text(test::itemNamed(menu.row(1), "rowText")),
                  LanguageFlagMapper::flag(QStringLiteral("fra")) + QStringLiteral(" French"));
    }
}
