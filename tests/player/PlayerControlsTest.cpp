// The control callbacks and the view model's own operations against a recording engine.
#include "PlayerFixture.h"

#include "core/platform/SystemSound.h"
#include "danmaku/DanmakuViewModel.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

using namespace orvane;
using test::FakeEngine;
using test::PlayerFixture;
using test::track;

namespace {

// Both values serve twice below. As a duration, neither caps a forward seek; as a seek target,
// neither sends any command.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Off entry first, as the engines list them.
void giveTracks(FakeEngine& engine)
{
    // The third subtitle has an empty id on purpose: a choice made by list index must still reach
    // the engine, as an empty string. Index 0 is the "no" entry in each of the three lists, so the
    // first real track sits at index 1.
    engine.subtitleList = {track("no", 3), track("1", 3, "eng"), track({}, 3, "chi")};
    engine.audioList = {track("no", 2), track("1", 2, "eng"), track("2", 2, "jpn")};
    engine.videoList = {track("no", 1), track("1", 1)};
}

// Writes the position and length straight into the view model's state, so a row needs no engine
// event and works just as well after the engine was taken away.
void at(PlayerFixture& f, double progress, double duration)
{
    f.viewModel->mediaPlaybackState()->setProgress(progress);
    f.viewModel->mediaPlaybackState()->setDuration(duration);
}

void noEngine(PlayerFixture& f)
{
    // This detaches the engine from the view model, but the fixture keeps its own pointer. A test
    // can therefore still read the engine's recorded commands and see that nothing arrived.
    f.viewModel->setPlayer(nullptr);
}

// One row of the table: arrange prepares a fresh fixture, act drives the callbacks object, then
// the recorded commands are compared and verify looks at the state left behind.
struct CallbackCase
{
    const char* name;
    std::function<void(PlayerFixture&)> arrange;
    // std::function calls a pointer to member through its first argument, so &C::pause fits here
    // as well as a lambda that passes a value.
    std::function<void(PlayerControlCallbacks&)> act;
    // The complete list the engine must have recorded, in order. An empty list demands that
    // nothing was sent, not that the commands are left unchecked.
    QStringList commands;
    // Empty unless the row sets it. Calling an empty std::function throws std::bad_function_call,
    // which is why the loop tests it first.
    std::function<void(const PlayerFixture&)> verify = {};
};

TEST(PlayerControlCallbacks, Operations)
{
    using C = PlayerControlCallbacks;
    const auto none = [](PlayerFixture&) {};
    // The order is subtitle, audio, video, and -1 stands for no choice made yet. Reading the three
    // together also shows that a choice of one kind leaves the other two alone.
    const auto selected = [](const PlayerFixture& f) {
        const PlayerMediaState& media = *f.viewModel->mediaState();
        return std::array{media.selectedSubtitleIndex(), media.selectedAudioIndex(),
                          media.selectedVideoIndex()};
    };
    // Skips are 10 s and end on a whole second: 25.9 goes back to 15, 30.7 goes forward to 40.
    // Below zero the target is held at 0 (4.5 - 10), and past a known end it is held there (95 +
    // 10 gives 100). A duration of 0, infinity or NaN sets no upper limit. Targets have to fit an
    // unsigned 64-bit number: 1e20 is dropped, while 18446744073709549568 is 2^64 - 2048, the
    // largest double below 2^64, and passes unchanged.
    const CallbackCase cases[] = {
        // Seeking, in whole seconds.
        {"back from 4.5 stops at 0", [](auto& f) { at(f, 4.5, 100); }, &C::seekBackward, {"seek 0"}},
        {"back from 25.9", [](auto& f) { at(f, 25.9, 100); }, &C::seekBackward, {"seek 15"}},
        {"forward 5 s before the end", [](auto& f) { at(f, 95, 100); }, &C::seekForward, {"seek 100"}},
        {"forward within the media", [](auto& f) { at(f, 30.7, 100); }, &C::seekForward, {"seek 40"}},
        {"forward before any duration", [](auto& f) { at(f, 30, 0); }, &C::seekForward, {"seek 40"}},
        {"forward on a stream without end",
         [](auto& f) { at(f, 30, infinity); },
         &C::seekForward,
         {"seek 40"}},
        {"forward with an unknown duration", [](auto& f) { at(f, 30, nan); }, &C::seekForward, {"seek 40"}},
        {"to 59.99", none, [](C& c) { c.seek(59.99); }, {"seek 59"}},
        {"to a negative target", none, [](C& c) { c.seek(-3); }, {"seek 0"}},
        {"to NaN", none, [](C& c) { c.seek(nan); }, {}},
        {"to infinity", none, [](C& c) { c.seek(infinity); }, {}},
        {"beyond 64 bits", none, [](C& c) { c.seek(1e20); }, {}},
        {"to the largest whole target",
         none,
         [](C& c) { c.seek(18446744073709549568.0); },
         {"seek 18446744073709549568"}},
        {"back without an engine",
         [](auto& f) {
             noEngine(f);
             // Position 50 of 100 leaves room for a whole step back, so the empty command list
             // comes from the missing engine and not from a limit at either end.
             at(f, 50, 100);
         },
         &C::seekBackward,
         {}},
        {"forward without an engine",
         [](auto& f) {
             noEngine(f);
             at(f, 50, 100);
         },
         &C::seekForward,
         {}},
        {"to a target without an engine", noEngine, [](C& c) { c.seek(5); }, {}},

        // Play and pause.
        {"pause", none, &C::pause, {"pause"}},
        {"resume", none, &C::resume, {"resume"}},
        {"pause without an engine", noEngine, &C::pause, {}},
        {"toggle while playing pauses",
         none,
         &C::togglePlaying,
         {"pause"},
         [](auto& f) { EXPECT_FALSE(f.viewModel->playbackState()->isPlaying()); }},
        {"toggle while paused resumes",
         [](auto& f) { f.viewModel->playbackState()->setIsPlaying(false); },
         &C::togglePlaying,
         {"resume"},
         [](auto& f) { EXPECT_TRUE(f.viewModel->playbackState()->isPlaying()); }},
        {"toggle without an engine only flips",
         noEngine,
         &C::togglePlaying,
         {},
         [](auto& f) { EXPECT_FALSE(f.viewModel->playbackState()->isPlaying()); }},

        // Settings that reach the engine when there is one.
        {"mute",
         none,
         &C::toggleMute,
         {"setMuted true"},
         [](auto& f) { EXPECT_TRUE(f.viewModel->settingsState()->isMuted()); }},
        {"mute without an engine",
         noEngine,
         &C::toggleMute,
         {},
         [](auto& f) { EXPECT_TRUE(f.viewModel->settingsState()->isMuted()); }},
        {"speed",
         none,
         [](C& c) { c.setSpeed(1.5); },
         {"setSpeed 1.5"},
         [](auto& f) { EXPECT_EQ(f.viewModel->settingsState()->playbackSpeed(), 1.5); }},
        {"speed without an engine",
         noEngine,
         [](C& c) { c.setSpeed(2); },
         {},
         [](auto& f) { EXPECT_EQ(f.viewModel->settingsState()->playbackSpeed(), 2); }},
        {"subtitle font",
         none,
         [](C& c) { c.setSubtitleFont("Noto Sans"); },
         {"setSubtitleFont Noto Sans"},
         [](auto& f) {
             EXPECT_EQ(f.viewModel->settingsState()->selectedSubtitleFont(), "Noto Sans");
             // The name goes to the language settings as well as to this player's state, and it
             // does so with or without an engine. A player created later starts from that stored
             // name.
             EXPECT_EQ(f.language.lastUseSubtitleFont(), "Noto Sans");
         }},
        {"subtitle font without an engine",
         noEngine,
         [](C& c) { c.setSubtitleFont("Serif"); },
         {},
         [](auto& f) { EXPECT_EQ(f.language.lastUseSubtitleFont(), "Serif"); }},
        {"danmaku font never reaches the engine",
         none,
         [](C& c) { c.setDanmakuFont("Mono"); },
         {},
         [](auto& f) {
             EXPECT_EQ(f.viewModel->settingsState()->selectedDanmakuFont(), "Mono");
             EXPECT_EQ(f.language.lastUseDanmakuFont(), "Mono");
             // The two fonts are stored apart. This would fail if the danmaku choice were written
             // to the subtitle setting.
             EXPECT_EQ(f.language.lastUseSubtitleFont(), "");
         }},
        {"volume stays with the player",
         none,
         [](C& c) { c.setVolume(0.25f); },
         {},
         [](auto& f) {
             EXPECT_EQ(f.viewModel->settingsState()->volume(), 0.25f);
             // The player's volume went to 0.25 while the system volume still reads 1, so the two
             // must remain separate values. 0.25 is exact in binary, which makes plain equality
             // fine here.
             EXPECT_EQ(SystemSound::volume(), 1.0f);
         }},
        {"danmaku visibility",
         none,
         &C::toggleDanmaku,
         {},
         [](auto& f) { EXPECT_FALSE(f.viewModel->settingsState()->isDanmakuVisible()); }},
        {"panel",
         none,
         [](C& c) { c.showPanel(SidePanelType::track); },
         {},
         [](auto& f) {
             EXPECT_EQ(f.viewModel->uiState()->currentPanelType(), SidePanelType::track);
             // showPanel has two effects, the kind of panel and the flag that shows it. Setting
             // just the kind would leave the panel closed.
             EXPECT_TRUE(f.viewModel->uiState()->showingSidePanel());
         }},

        // Track choices address the engine's own list.
        {"audio",
         [](auto& f) { giveTracks(*f.engine); },
         [](C& c) { c.selectAudio(2); },
         {"useAudio '2'"},
         [&](auto& f) {
             // The engine is addressed by the track's id, the state remembers the list index. Here
             // both happen to be 2.
             EXPECT_EQ(selected(f), (std::array{-1, 2, -1}));
         }},
        {"subtitle off",
         [](auto& f) { giveTracks(*f.engine); },
         [](C& c) { c.selectSubtitle(0); },
         {"useSubtitle 'no'"},
         [&](auto& f) {
             // Off is a choice of its own: the engine gets the id 'no' and the index becomes 0,
             // which is not the same as -1 for nothing chosen.
             EXPECT_EQ(selected(f), (std::array{0, -1, -1}));
         }},
        {"subtitle without an id",
         [](auto& f) { giveTracks(*f.engine); },
         [](C& c) { c.selectSubtitle(2); },
         {"useSubtitle ''"},
         [&](auto& f) {
             // An empty id is passed on as it is and the index is still recorded, so an empty id
             // must not be taken for a missing track.
             EXPECT_EQ(selected(f), (std::array{2, -1, -1}));
         }},
        {"video",
         [](auto& f) { giveTracks(*f.engine); },
         [](C& c) { c.selectVideo(1); },
         {"useVideo '1'"},
         [&](auto& f) {
             EXPECT_EQ(selected(f), (std::array{-1, -1, 1}));
         }},
        {"index past the list",
         [](auto& f) { giveTracks(*f.engine); },
         [](C& c) { c.selectAudio(3); },
         {},
         [&](auto& f) {
             // The audio list has three entries, so 3 is the first index outside it. It is refused
             // rather than moved to the last entry, and the state stays as it was.
             EXPECT_EQ(selected(f), (std::array{-1, -1, -1}));
         }},
        {"negative index",
         [](auto& f) { giveTracks(*f.engine); },
         [](C& c) { c.selectSubtitle(-1); },
         {},
         [&](auto& f) {
             // The refused index equals the value for nothing chosen, so it is the empty command
             // list that shows the refusal.
             EXPECT_EQ(selected(f), (std::array{-1, -1, -1}));
         }},
        {"engine that lists no tracks",
         [](auto& f) {
             // The lists are filled before the flag goes off, so index 1 would exist. The refusal
             // then comes from the engine not offering its tracks and not from an empty list.
             giveTracks(*f.engine);
             f.engine->listsTracks = false;
         },
         [](C& c) { c.selectAudio(1); },
         {},
         [&](auto& f) {
             EXPECT_EQ(selected(f), (std::array{-1, -1, -1}));
         }},
        {"track without an engine",
         noEngine,
         [](C& c) { c.selectVideo(0); },
         {},
         [&](auto& f) {
             EXPECT_EQ(selected(f), (std::array{-1, -1, -1}));
         }},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row, because the commands are compared as a whole and one left
        // from the row before would fail the next.
        PlayerFixture fixture;
        c.arrange(fixture);
        // callbacks() hands over a new object. The temporary lives until the end of this
        // statement, so act has finished before it is destroyed.
        c.act(*fixture.viewModel->callbacks());
        EXPECT_EQ(fixture.engine->commands, c.commands);
        if (c.verify)
            c.verify(fixture);
    }
}

TEST(PlayerControlCallbacks, EachReadIsANewObjectOverTheSameState)
{
    PlayerFixture fixture;
    const std::unique_ptr<PlayerControlCallbacks> first = fixture.viewModel->callbacks();
    const std::unique_ptr<PlayerControlCallbacks> second = fixture.viewModel->callbacks();
    // Both objects are alive here, which makes the comparison meaningful: once the first was
    // freed, the second could land on the same address.
    EXPECT_NE(first.get(), second.get());

    first->toggleDanmaku();
    second->toggleDanmaku();
    // Danmaku start out visible, so two toggles go true, false, true. Had the second object worked
    // from a value copied when it was made, the result would be false.
    EXPECT_TRUE(fixture.viewModel->settingsState()->isDanmakuVisible());
    // The engine is read at each use, not kept from when the object was made.
    auto later = std::make_shared<FakeEngine>();
    fixture.viewModel->setPlayer(later);
    first->pause();
    EXPECT_EQ(later->commands, QStringList{"pause"});
    // The engine that was attached when first was created must hear nothing, since pause belongs
    // to the engine attached now.
    EXPECT_TRUE(fixture.engine->commands.isEmpty());
}

TEST(PlayerControlCallbacks, BarConstants)
{
    EXPECT_EQ(PlayerControlCallbacks::controlIconSize, 24.0);
    EXPECT_EQ(PlayerControlCallbacks::controlTextSize, 14.0);
}

TEST(PlayerViewModel, ReloadTracksCopiesTheEngineListsAndKeepsTheChoices)
{
    PlayerFixture fixture;
    PlayerMediaState& media = *fixture.viewModel->mediaState();
    giveTracks(*fixture.engine);
    fixture.viewModel->reloadTracks();
    EXPECT_EQ(media.subtitles(), fixture.engine->subtitleList);
    EXPECT_EQ(media.audios(), fixture.engine->audioList);
    EXPECT_EQ(media.videos(), fixture.engine->videoList);

    media.setSelectedAudioIndex(2);
    fixture.engine->audioList = {track("no", 2)};
    fixture.viewModel->reloadTracks();
    EXPECT_EQ(media.audios().size(), 1);
    // Index 2 now points past a list of one entry. reloadTracks replaces the lists but leaves the
    // chosen index alone, so code that looks a track up by this index has to check the range.
    EXPECT_EQ(media.selectedAudioIndex(), 2);

    // An engine that does not list tracks empties the lists; the entries of the previous reload
    // must not stay on show.
    fixture.engine->listsTracks = false;
    fixture.viewModel->reloadTracks();
    EXPECT_TRUE(media.subtitles().isEmpty());
    EXPECT_TRUE(media.audios().isEmpty());
    EXPECT_TRUE(media.videos().isEmpty());

    // Fills the lists again, because they are empty at this point and the checks after noEngine
    // would otherwise hold without reloadTracks doing anything.
    giveTracks(*fixture.engine);
    fixture.engine->listsTracks = true;
    fixture.viewModel->reloadTracks();
    noEngine(fixture);
    fixture.viewModel->reloadTracks();
    EXPECT_TRUE(media.subtitles().isEmpty());
    EXPECT_TRUE(media.audios().isEmpty());
    EXPECT_TRUE(media.videos().isEmpty());
    EXPECT_EQ(media.selectedAudioIndex(), 2);
}

TEST(PlayerViewModel, SeekableRangesAreAbsentWithoutAnEngineThatOffersThem)
{
    PlayerFixture fixture;
    PlayerMediaPlaybackState& playback = *fixture.viewModel->mediaPlaybackState();
    fixture.engine->ranges = {{0, 12.5}, {30, 40}};
    fixture.viewModel->reloadSeekableRanges();
    EXPECT_EQ(playback.seekableRanges(), fixture.engine->ranges);

    fixture.engine->ranges = {};
    fixture.viewModel->reloadSeekableRanges();
    // An empty list is a value: the engine offers ranges and has none right now. It must stay
    // distinct from std::nullopt below, which means that no ranges are offered at all.
    EXPECT_EQ(playback.seekableRanges(), ORVXSeekableRangeList());

    fixture.engine->offersRanges = false;
    fixture.viewModel->reloadSeekableRanges();
    EXPECT_EQ(playback.seekableRanges(), std::nullopt);

    fixture.engine->offersRanges = true;
    noEngine(fixture);
    fixture.viewModel->reloadSeekableRanges();
    // With no engine to ask, the value is absent, the same answer as for an engine that does not
    // offer ranges.
    EXPECT_EQ(playback.seekableRanges(), std::nullopt);
}

TEST(PlayerViewModel, RemoteCommands)
{
    struct Case
    {
        const char* name;
        bool controlsVisible;
        bool isPlaying;
        bool hasEngine;
        // Kept as a plain number and converted at the call, so the table can also hold codes that
        // must have no effect.
        qint64 command;
        QStringList commands;
        bool controlsAfter;
        bool playingAfter;
    };
    // Command 7 depends on the controls: while they are hidden it shows them and leaves playback
    // alone, and while they are visible it toggles. Without an engine the toggle still flips the
    // playing flag. Commands 3 and 4 go out as relative jumps of 15, unlike the skip callbacks,
    // which work out an absolute target 10 s away.
    const Case cases[] = {
        {"play/pause on hidden controls only shows them", false, true, true, 7, {}, true, true},
        {"play/pause pauses a playing video", true, true, true, 7, {"pause"}, true, false},
        {"play/pause resumes a paused video", true, false, true, 7, {"resume"}, true, true},
        {"play/pause before the engine exists", true, true, false, 7, {}, true, false},
        {"show controls", false, true, true, 1, {}, true, true},
        {"hide controls", true, true, true, 2, {}, false, true},
        {"jump back", true, true, true, 3, {"jumpBackward 15"}, true, true},
        {"jump forward", true, true, true, 4, {"jumpForward 15"}, true, true},
        {"jump without an engine", true, true, false, 4, {}, true, true},
        {"command 0", true, true, true, 0, {}, true, true},
        {"command 5", false, true, true, 5, {}, false, true},
        {"command 6", true, false, true, 6, {}, true, false},
        {"command 8", true, true, true, 8, {}, true, true},
        {"command 9", false, false, true, 9, {}, false, false},
    };
    for (const Case& c : cases) {
        // Each row runs twice, without a payload and with one, and must give the same result both
        // times.
        for (const std::optional<QVariantMap>& data :
             {std::optional<QVariantMap>(), std::optional<QVariantMap>({{"x", 1}})}) {
            SCOPED_TRACE(std::string(c.name) + (data ? " with data" : ""));
            PlayerFixture fixture;
            if (!c.hasEngine)
                noEngine(fixture);
            // Both flags are set before the command is sent, since what command 7 does depends on
            // them.
            fixture.viewModel->uiState()->setControlsVisible(c.controlsVisible);
            fixture.viewModel->playbackState()->setIsPlaying(c.isPlaying);
            fixture.viewModel->onRemoteControl(RemoteControlType(c.command), data);
            EXPECT_EQ(fixture.engine->commands, c.commands);
            EXPECT_EQ(fixture.viewModel->uiState()->controlsVisible(), c.controlsAfter);
            EXPECT_EQ(fixture.viewModel->playbackState()->isPlaying(), c.playingAfter);
        }
    }
}

TEST(PlayerViewModel, FontsCarryOverToTheNextPlayer)
{
    UserDefaults prefs(paths::configDir() + "/fonts.json");
    LanguageSettings language(prefs);
    {
        // This player is destroyed at the end of the block, before the next one is created, so the
        // names can reach the next one through the shared language settings alone.
        auto first = std::make_shared<PlayerViewModel>(language);
        first->callbacks()->setSubtitleFont("Noto Serif");
        first->callbacks()->setDanmakuFont("Noto Mono");
    }
    auto next = std::make_shared<PlayerViewModel>(language);
    EXPECT_EQ(next->settingsState()->selectedSubtitleFont(), "Noto Serif");
    EXPECT_EQ(next->settingsState()->selectedDanmakuFont(), "Noto Mono");
    // The danmaku view model gets the stored font at construction too. No callback has run on this
    // player, so a font set just in the settings state would fail here.
    EXPECT_EQ(next->danmakuViewModel()->font(), "Noto Mono");
}

} // namespace
