// The player's state objects, its play request records and the small types beside them.
#include "PlayerFixture.h"

#include "core/registry/BeanContainer.h"
#include "engine/PlayerOption.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPage.h"
#include "player/PlayerPageArgs.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewTransformState.h"
#include "player/TouchAction.h"
#include "player/VideoOrientation.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>

#include <unordered_set>

using namespace orvane;
using test::PlayerFixture;

namespace {

// Reads the starting values through the view model the fixture builds, before the test writes
// anything. A changed default in one of these state objects shows up here first.
TEST(PlayerState, FreshObjectsHoldTheirInitialValues)
{
    PlayerFixture fixture;
    const PlayerViewModel& model = *fixture.viewModel;

    EXPECT_TRUE(model.playbackState()->isLoading());
    EXPECT_TRUE(model.playbackState()->isPlaying());

    // No ranges at all is a separate state from an empty set of ranges, so the check compares with
    // nullopt.
    EXPECT_EQ(model.mediaPlaybackState()->seekableRanges(), std::nullopt);
    EXPECT_EQ(model.mediaPlaybackState()->progress(), 0);
    EXPECT_EQ(model.mediaPlaybackState()->duration(), 0);

    EXPECT_FALSE(model.mediaState()->media().has_value());
    EXPECT_TRUE(model.mediaState()->playlist().isEmpty());
    EXPECT_TRUE(model.mediaState()->audios().isEmpty());
    EXPECT_TRUE(model.mediaState()->videos().isEmpty());
    EXPECT_TRUE(model.mediaState()->subtitles().isEmpty());
    // With the lists empty, 0 would already name an entry that isn't there, so -1 stands for no
    // selection.
    EXPECT_EQ(model.mediaState()->selectedAudioIndex(), -1);
    EXPECT_EQ(model.mediaState()->selectedSubtitleIndex(), -1);
    EXPECT_EQ(model.mediaState()->selectedVideoIndex(), -1);

    EXPECT_TRUE(model.uiState()->controlsVisible());
    EXPECT_FALSE(model.uiState()->showingSidePanel());
    EXPECT_FALSE(model.uiState()->showingMenu());
    EXPECT_EQ(model.uiState()->currentPanelType(), SidePanelType::subtitle);
    EXPECT_EQ(model.uiState()->controlOffset(), QSizeF(0, 0));
    EXPECT_TRUE(model.uiState()->touchEventDate().isValid());

    EXPECT_EQ(model.videoUIState()->rotationAngle(), 0);
    EXPECT_EQ(model.videoUIState()->scaleFactor(), 1.0);

    const PlayerSettingsState& settings = *model.settingsState();
    EXPECT_EQ(settings.playbackSpeed(), 1.0);
    EXPECT_TRUE(settings.isDanmakuVisible());
    EXPECT_EQ(settings.brightness(), 0);
    EXPECT_EQ(settings.volume(), 0);
    EXPECT_FALSE(settings.isMuted());
    EXPECT_EQ(settings.orientation(), VideoOrientation::landscapeLeft);
    EXPECT_EQ(settings.selectedSubtitleFont(), "");
    EXPECT_EQ(settings.selectedDanmakuFont(), "");
}

// Views redraw on every assignment, so writing the value a field already holds must still be
// announced, once, for every field of every state object.
TEST(PlayerState, EveryFieldAnnouncesAnEqualWrite)
{
    PlayerFixture fixture;
    const PlayerViewModel& model = *fixture.viewModel;
    // These are borrowed pointers, so the fixture has to stay alive for as long as the loop uses
    // them.
    const QList<QObject*> objects = {model.playbackState().get(), model.mediaPlaybackState().get(),
                                     model.mediaState().get(),    model.uiState().get(),
                                     model.videoUIState().get(),  model.settingsState().get()};
    int checked = 0;
    for (QObject* object : objects) {
        const QMetaObject* meta = object->metaObject();
        // Starting at propertyOffset leaves out inherited properties. QObject's own objectName is
        // writable but stays silent on an equal write, so including it would fail the count below.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // Values worked out from a field (a title, whether a list is empty) are no fields.
            if (!property.isWritable())
                continue;
            SCOPED_TRACE(std::string(meta->className()) + "::" + property.name());
            // The spy needs a real notify signal, so a writable property without one ends the test
            // here, and the trace names the class and property.
            ASSERT_TRUE(property.hasNotifySignal());
            QSignalSpy spy(object, property.notifySignal());
            // Writing back what was just read makes the write equal whatever the type. A setter
            // that returns early on an equal value would leave the spy at 0.
            ASSERT_TRUE(property.write(object, property.read(object)));
            EXPECT_EQ(spy.count(), 1);
            ++checked;
        }
    }
    // One term per object, in the order of the list above, 30 in total. Adding or removing a
    // writable property means changing its term; the sum also catches a field that lost its setter
    // and was skipped by the loop.
    EXPECT_EQ(checked, 2 + 3 + 8 + 7 + 2 + 8);
}

// Loading starts out true, so the first false is a change and the second is not: one signal. Going
// back to true makes two, and the plain setter, given the same true, makes three.
TEST(PlayerState, ProxyWritesLoadingOnlyWhenItChanges)
{
    PlayerPlaybackState state;
    QSignalSpy spy(&state, &PlayerPlaybackState::isLoadingChanged);

    state.proxy().setIsLoading(false);
    state.proxy().setIsLoading(false);
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(spy.count(), 1);

    state.proxy().setIsLoading(true);
    EXPECT_TRUE(state.isLoading());
    EXPECT_EQ(spy.count(), 2);

    // The plain setter always announces.
    state.setIsLoading(true);
    EXPECT_EQ(spy.count(), 3);
}

TEST(PlayerState, ProxyOutlivingItsStateDoesNothing)
{
    auto state = std::make_unique<PlayerPlaybackState>();
    PlayerPlaybackState::SmartProxy proxy = state->proxy();
    // The state must go before the successor is made, or its block could not be reused.
    state.reset();
    // The allocator usually hands the freed block to the next state of the same size, as a frame
    // callback firing after the page went would meet it: a proxy that kept the bare address
    // would write into this unrelated state.
    auto successor = std::make_unique<PlayerPlaybackState>();
    // The proxy skips equal writes, so the test sends the opposite of what the successor holds.
    // Sending the same value would prove nothing, even if the write landed there.
    const bool loading = successor->isLoading();
    QSignalSpy spy(successor.get(), &PlayerPlaybackState::isLoadingChanged);
    proxy.setIsLoading(!loading);
    EXPECT_EQ(successor->isLoading(), loading);
    EXPECT_TRUE(spy.isEmpty());
}

// Both states read the time through a lambda that captures the local now by reference, so moving
// now moves their clocks without waiting.
TEST(PlayerState, TouchesReachTheInterfaceStateThroughTheRegistry)
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    auto first = std::make_shared<PlayerUIState>([&] { return now; });
    auto second = std::make_shared<PlayerUIState>([&] { return now; });
    EXPECT_EQ(first->touchEventDate(), now);

    BeanContainer::shared().setBean<TouchAction>(first);
    // The clock moves before each touch so that a new date can be told from the old one: 1,000,000
    // at construction, then 1,000,005, then 1,000,010.
    now = now.addSecs(5);
    BeanContainer::shared().getBean<TouchAction>()->onTouchEvent();
    EXPECT_EQ(first->touchEventDate(), now);

    // A second registration makes the entry a proxy that tells both.
    BeanContainer::shared().setBean<TouchAction>(second);
    now = now.addSecs(5);
    BeanContainer::shared().getBean<TouchAction>()->onTouchEvent();
    // The first state has to reach the third time as well, which shows that the second
    // registration joined it and did not replace it.
    EXPECT_EQ(first->touchEventDate(), now);
    EXPECT_EQ(second->touchEventDate(), now);
    // The registry is shared by the whole process, so the entry is cleared to keep later tests
    // from meeting these two states, whose clocks refer to a local variable.
    BeanContainer::shared().removeAllBeans<TouchAction>();
}

TEST(PlayerPageArgs, CopiesAreEqualAndSeparateRequestsAreNot)
{
    const auto tracking = std::make_shared<const ORVXMediaPlaybackTrackingData>();
    const PlayerPageArgs args("http://media.example/1.mkv", tracking, 42.5);
    const PlayerPageArgs copy = args;
    const PlayerPageArgs again("http://media.example/1.mkv", tracking, 42.5);

    EXPECT_EQ(copy, args);
    // Equal requests must hash alike in both schemes, since QSet uses qHash and unordered_set uses
    // std::hash. A mismatch could let a copy enter a set as a second entry.
    EXPECT_EQ(qHash(copy), qHash(args));
    EXPECT_EQ(std::hash<PlayerPageArgs>()(copy), std::hash<PlayerPageArgs>()(args));
    // URL, tracking data and position all match here, yet the requests differ: a copy keeps the
    // identity of its source, while each construction here gets its own id.
    EXPECT_NE(again, args);
    EXPECT_NE(again.id(), args.id());

    // Pushing the same URL twice gives two entries.
    const QSet<PlayerPageArgs> set = {args, copy, again};
    EXPECT_EQ(set.size(), 2);
    const std::unordered_set<PlayerPageArgs> path = {args, copy, again};
    EXPECT_EQ(path.size(), 2u);

    EXPECT_EQ(args.videoURL(), "http://media.example/1.mkv");
    EXPECT_EQ(args.source(), tracking);
    EXPECT_EQ(args.startPosition(), 42.5);
    const PlayerPageArgs plain("http://media.example/2.mkv");
    EXPECT_EQ(plain.source(), nullptr);
    // An unset position stays distinguishable from an explicit start at 0.
    EXPECT_EQ(plain.startPosition(), std::nullopt);
}

TEST(PlayerPageArgs, LaunchOptionsReachThePagesEngineOption)
{
    const PlayLaunchOptions options{{{"Authorization", "Basic dTpw"}}, false};
    const PlayerPageArgs args("http://127.0.0.1:9/a.mkv", {}, 12.0, options);
    EXPECT_EQ(args.options(), options);
    EXPECT_EQ(PlayerPageArgs("http://127.0.0.1:9/a.mkv").options(), PlayLaunchOptions());

    PlayerPage page;
    // The page is built in C++, so no QML engine calls classBegin for it. The test does so before
    // setting the route, matching the order QML uses: classBegin first, then property values.
    static_cast<QQmlParserStatus&>(page).classBegin();
    page.setRoute(QVariant::fromValue(args));
    const std::optional<PlayerOption>& option = page.controller()->option();
    // Stops the test before the dereferences below if the route produced no option.
    ASSERT_TRUE(option);
    EXPECT_EQ(option->http.value("Authorization"), "Basic dTpw");
    EXPECT_EQ(option->startPosition, 12.0);

    // A plain request leaves the engine without headers.
    PlayerPage plain;
    static_cast<QQmlParserStatus&>(plain).classBegin();
    plain.setRoute(QVariant::fromValue(PlayerPageArgs("http://127.0.0.1:9/b.mkv")));
    // With neither headers nor a start position in the request, the controller holds no option at
    // all, not merely an empty one.
    EXPECT_FALSE(plain.controller()->option().has_value());
}

TEST(PlayerOption, StartsEmpty)
{
    const PlayerOption option;
    EXPECT_TRUE(option.source.isEmpty());
    EXPECT_TRUE(option.http.isEmpty());
    EXPECT_TRUE(option.config.isEmpty());
    EXPECT_FALSE(option.startPosition.has_value());
}

TEST(VideoOrientation, RawValues)
{
    const struct
    {
        const char* text;
        // nullopt marks text that must be refused: matching is exact, so a bare prefix such as
        // "landscape" or a capital letter as in "Portrait" does not count.
        std::optional<VideoOrientation> orientation;
    } cases[] = {
        {"landscapeLeft", VideoOrientation::landscapeLeft},
        {"landscapeRight", VideoOrientation::landscapeRight},
        {"portrait", VideoOrientation::portrait},
        {"landscape", std::nullopt},
        {"Portrait", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(videoOrientationFromRawValue(c.text), c.orientation);
        // Only accepted texts make the trip back, since a refused one has no value to dereference.
        // For example, "portrait" parses to the enumerator and must come back as "portrait".
        if (c.orientation) {
            EXPECT_EQ(rawValue(*c.orientation), c.text);
        }
    }
}

} // namespace
