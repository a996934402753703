// The player page's life without a window: appear, media changes, URL changes and
// disappear against a scripted server facade on its own thread, a recording engine, the
// real tracking service and a position store over temporary files.
#include "../danmaku/DanmakuService.h"
#include "PageFacade.h"
#include "PlayerFixture.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/DI.h"
#include "danmaku/DanmakuViewModel.h"
#include "engine/ExternalScreenRegistry.h"
#include "engine/GuiThreadQueue.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "model/ORVXMediaUserData.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/PlaybackFailureText.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPageController.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"
#include "player/ServerStreamIndex.h"
#include "player/TabBarVisibility.h"
#include "server/PlayerTrackingService.h"
#include "settings/AppearancesSettings.h"
#include "support/RestoredPreferences.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QQuickItem>

#include <atomic>
#include <cmath>
#include <limits>

using namespace orvane;
using test::FakeEngine;
using test::PageFacade;
using test::waitUntil;

namespace {

// Keeps the last value the page sent. The optional stays empty until the first call, so a case can
// tell a bar that was shown from one that nobody touched.
class RecordingTabBar final : public TabBarVisibility
{
public:
    std::optional<bool> visible;
    void setVisible(bool value) override { visible = value; }
};

// Offers the page one window whose content item a case can fill. The item is a member and the list
// hands out its address, so the object has to outlive its registration. The const_cast is needed
// because the method is const while its list holds mutable pointers.
class OneExternalScreen final : public ExternalScreenRegistry
{
public:
    QQuickItem content;
    QList<QQuickItem*> windowContentItems() const override { return {const_cast<QQuickItem*>(&content)}; }
    int sceneCount() const override { return 1; }
};

// Series and season ids are the same for every item, which is why the season request reads
// "episodes:series-1/season-1" throughout. Title and series name stay absent unless given: an item
// without a series name counts as a film and starts no comment search.
ORVXMediaModel item(const QString& id, std::optional<QString> title = {},
                    std::optional<QString> seriesName = {})
{
    ORVXMediaModel media;
    media.id = id;
    media.title = std::move(title);
    media.seriesName = std::move(seriesName);
    media.seriesId = QStringLiteral("series-1");
    media.seasonId = QStringLiteral("season-1");
    return media;
}

// The field is named for ticks, but the value put in is whole seconds. An item made with 125 is
// expected to load at "125" and to be reported at 125 * ticksPerSecond, so the conversion belongs
// to the report and not to this record.
ORVXMediaModel withResume(ORVXMediaModel media, qint64 seconds)
{
    ORVXMediaUserData data;
    data.playbackPositionTicks = seconds;
    media.userData = data;
    return media;
}

// By default the path is present but empty, which differs from an absent one. A path that is
// itself an http address wins over the direct stream, as SourceChoiceOfTheAnswer shows, so a path
// should be passed only where that choice is the point.
ORVXEmbyMediaSource sourceWith(std::optional<QString> directStream, std::optional<QString> path = QString())
{
    ORVXEmbyMediaSource source;
    source.ID = QStringLiteral("source-1");
    source.directStreamUrl = std::move(directStream);
    source.path = std::move(path);
    return source;
}

// The session id is fixed, and cases look for "session-1" in the reports to prove that the page
// took it from the answer. Where two plays must be told apart, the caller overwrites it
// afterwards, as the transcoding case does.
ORVXEmbyPlaybackModel playbackOf(QList<ORVXEmbyMediaSource> sources)
{
    ORVXEmbyPlaybackModel model;
    model.sessionId = QStringLiteral("session-1");
    model.mediaSources = std::move(sources);
    return model;
}

// The item id is part of the address, so a recorded load shows which item was opened. The key in
// the query lets a case check that the log leaves it out.
QString streamOf(const QString& id)
{
    return "http://127.0.0.1:9/Videos/" + id + "/stream.mp4?Static=true&api_key=secret-key";
}

// Position in the list matters as much as the index: tracks are paired with streams of their type
// by order, and external streams are left out of that count.
ORVXEmbyMediaStream stream(const char* type, qint64 index, bool external = false)
{
    ORVXEmbyMediaStream s;
    s.type = QString::fromLatin1(type);
    s.index = index;
    s.isExternal = external;
    return s;
}

// Builds tracking data as a launcher that already holds the server's answer would pass it on: ref
// is filled, so the page has no reason to ask. PageFixture::playing leaves ref empty for the
// opposite case. The id is dereferenced, so the media must have one.
PlayerPageArgs::Source trackingOf(const ORVXMediaModel& media)
{
    auto data = std::make_shared<ORVXMediaPlaybackTrackingData>();
    data->mediaId = media.id;
    data->media = media;
    data->ref = std::make_shared<ORVXEmbyPlaybackModel>(playbackOf({sourceWith(streamOf(*media.id))}));
    return data;
}

// Spins the event loop until every answer the facade has sent so far was handled on the GUI
// thread: answers reach the page through the GUI thread's queue in the order they are sent.
void settle(PageFacade& facade)
{
    // The flag is shared because the posted callback can still run after a wait that timed out has
    // returned. A failed assertion here ends only this helper; the calling test goes on to its own
    // checks.
    auto done = std::make_shared<std::atomic<bool>>(false);
    facade.afterAnswers([done] { GuiThreadQueue::async([done] { *done = true; }); });
    ASSERT_TRUE(waitUntil([&] { return done->load(); }));
}

// A page over a scripted facade, a recording tab bar and a position store of its own.
struct PageFixture
{
    // The shared settings a case sets (the hidden tab bar) go back with the fixture.
    test::RestoredPreferences preferences;
    // A store for this fixture alone, so a place saved by one case can't become the resume point
    // of another that uses the same item id.
    test::PositionStore positions;
    // Declared before language, which is built from it: members are constructed in the order of
    // declaration and destroyed in reverse.
    UserDefaults prefs{test::freshPath(paths::configDir(), "prefs")};
    LanguageSettings language{prefs};
    std::shared_ptr<PageFacade> facade = std::make_shared<PageFacade>();
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    RecordingTabBar tabBar;
    // Keyword and episode index of each search, in the order asked. It stays empty when
    // realDanmaku is set, since the recorder is then not installed.
    QList<std::pair<QString, int>> danmakuSearches;
    // The page's own scheduler looks for the comments; otherwise the searches are recorded.
    bool realDanmaku = false;

    // The facade and the tab bar go in before a page can be built, so a page made by this fixture
    // finds them in place from its first call.
    PageFixture()
    {
        BeanContainer::shared().setBean<IApiCompat>(facade);
        TabBarVisibility::installShared(&tabBar);
    }
    ~PageFixture()
    {
        // This has to come before the wait below. A share held by the container counts towards
        // use_count, and the wait ends early only when the fixture's own share is the last one.
        // The pointer names which facade to remove.
        BeanContainer::shared().removeBean<IApiCompat>(facade.get());
        // Reports still in flight hold the facade; if the last of them let go on the facade's
        // own answer thread, that thread would be asked to wait for itself. Let them finish
        // here, so the facade goes with the fixture, on this thread.
        test::waitUntil([this] { return facade.use_count() == 1; }, std::chrono::seconds(5));
    }

    // Builds a page without showing it; the case calls appear() itself, after setting up the
    // engine and the answers. realDanmaku is read here, so it must be set before this call. The
    // recorder captures the fixture, so the page has to go first, which holds when the case
    // declares it after the fixture.
    std::unique_ptr<PlayerPageController> page(std::optional<QString> url, PlayerPageArgs::Source source = {},
                                               std::optional<PlayerOption> option = {})
    {
        PlayerPageController::Services services;
        services.positions = &positions.positions;
        services.language = &language;
        if (!realDanmaku) {
            services.searchDanmaku = [this](const QString& keyword, int index) {
                danmakuSearches.append({keyword, index});
            };
        }
        return std::make_unique<PlayerPageController>(std::move(url), std::move(source), std::move(option),
                                                      services);
    }

    // The server plays every episode of `season` and lists them as the season.
    void serveSeason(const QList<ORVXMediaModel>& season)
    {
        // Each episode needs an id, as it is dereferenced for both the answer's key and the stream
        // address. The list's order is the playlist order, and so decides which episode is next.
        for (const ORVXMediaModel& episode : season)
            facade->playbackAnswers.insert(*episode.id, playbackOf({sourceWith(streamOf(*episode.id))}));
        facade->episodesAnswer = season;
    }

    // A page for `media` opened without a playback answer (a deep link): it asks the server
    // itself. Its engine is up before the server answers.
    std::unique_ptr<PlayerPageController> playing(const ORVXMediaModel& media)
    {
        // ref is left empty, and that is what makes the page send a "playback:" request on appear.
        // The engine is set before the controller is returned, so the answer finds something to
        // load into.
        auto data = std::make_shared<ORVXMediaPlaybackTrackingData>();
        data->mediaId = media.id;
        data->media = media;
        auto controller = page(std::nullopt, data);
        controller->viewModel()->setPlayer(engine);
        return controller;
    }

    // The engine tells the page where it plays, as it does from its first frame on.
    static void enginePlaysAt(PlayerPageController& page, double seconds)
    {
        // The delegate hands the position over through the GUI thread, so it isn't in the state
        // when onPlayEvent returns; the wait closes that gap. The exact comparison works because
        // the number is passed on unchanged. If progress already has this value, the wait ends at
        // once and proves nothing new.
        page.delegate()->onPlayEvent(0, {{"time", seconds}});
        ASSERT_TRUE(waitUntil([&] { return page.viewModel()->mediaPlaybackState()->progress() == seconds; }));
    }

    // The load commands alone, oldest first, each as "loadVideo", the address and, where one was
    // passed, the start in seconds. Comparing the whole list also catches a load too many.
    QStringList loads() const { return engine->commands.filter(QStringLiteral("loadVideo")); }
};

} // namespace

// With no tracking source the page has no item, so everything that depends on one must stay quiet:
// reports, playlist, comment search and server calls. What belongs to any open page still happens,
// namely hiding the tab bar and registering the remote and touch entries.
TEST(PlayerPageController, PlainUrlStartsNoTrackingPlaylistOrSearch)
{
    PageFixture f;
    auto page = f.page(QStringLiteral("http://127.0.0.1:9/plain.mp4"));
    page->viewModel()->setPlayer(f.engine);
    page->appear();
    EXPECT_EQ(page->tracking(), nullptr);
    EXPECT_FALSE(page->viewModel()->mediaState()->media());
    EXPECT_EQ(f.tabBar.visible, std::optional(false));
    EXPECT_EQ(DI::Bean::shared().resolve<RemoteControlAction>(), page->viewModel());
    EXPECT_EQ(BeanContainer::shared().getBean<TouchAction>(),
              std::static_pointer_cast<TouchAction>(page->viewModel()->uiState()));

    // A progress above zero gives disappear() something it could report, so the empty report list
    // below carries meaning.
    page->viewModel()->mediaPlaybackState()->setProgress(42);
    page->disappear();
    // Runs what closing may have queued on this thread, so that the checks for nothing see a late
    // call as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.facade->calls().isEmpty());
    EXPECT_TRUE(f.facade->reports().isEmpty());
    EXPECT_TRUE(f.danmakuSearches.isEmpty());
    EXPECT_TRUE(page->viewModel()->mediaState()->playlist().isEmpty());
    // The exact list also shows that appear() sent no load for the address given to the
    // constructor.
    EXPECT_EQ(f.engine->commands, (QStringList{"stop", "quit"}));
    EXPECT_EQ(page->viewModel()->player(), nullptr);
    EXPECT_EQ(f.tabBar.visible, std::optional(true));
}

TEST(PlayerPageController, ServerItemPlaysAtTheServersResumePosition)
{
    PageFixture f;
    const ORVXMediaModel episode = withResume(item("ep-2", "Two", "Series"), 125);
    f.facade->playbackAnswers.insert("ep-2", playbackOf({sourceWith(streamOf("ep-2"))}));
    // The episode sits second in the season, at index 1 counted from 0, and that is the index the
    // comment search is expected to get.
    f.facade->episodesAnswer = QList{item("ep-1", "One"), item("ep-2", "Two"), item("ep-3", "Three")};
    auto page = f.playing(episode);
    // Opened before appear() so that it catches the line written when the address is loaded.
    log::CaptureSink log;

    page->appear();
    // The load follows the playback answer and the search follows the season list. These are two
    // separate answers, so both are awaited before anything is compared.
    ASSERT_TRUE(waitUntil([&] { return !f.loads().isEmpty() && !f.danmakuSearches.isEmpty(); }));
    EXPECT_EQ(f.loads(), QStringList{"loadVideo " + streamOf("ep-2") + " 125"});
    // Sending the load does not end the loading state; at this point the engine has not yet said
    // that it plays.
    EXPECT_TRUE(page->viewModel()->playbackState()->isLoading());
    EXPECT_EQ(page->delegate()->player(), f.engine);
    EXPECT_EQ(page->viewModel()->mediaState()->playlist().size(), 3);
    EXPECT_EQ(f.danmakuSearches, (QList<std::pair<QString, int>>{{"Series", 1}}));
    EXPECT_EQ(f.facade->calls(), (QStringList{"playback:ep-2", "episodes:series-1/season-1"}));
    // Nothing is reported before the engine plays; then one start, at the resume point.
    settle(*f.facade);
    EXPECT_TRUE(f.facade->reports().isEmpty());
    PageFixture::enginePlaysAt(*page, 125);
    ASSERT_TRUE(waitUntil([&] { return !f.facade->reports().isEmpty(); }));
    // A start has an empty state string, while later reports carry "Progress" or "Stopped". The
    // sequence of states therefore reads as the history of the play.
    EXPECT_EQ(f.facade->reportStates(), QStringList{""});
    EXPECT_EQ(f.facade->reports().first().second.PositionTicks, 125 * ticksPerSecond);
    EXPECT_EQ(f.facade->reports().first().second.PlaySessionId, QStringLiteral("session-1"));
    // The stream address carries the server's key: the log line does not.
    EXPECT_TRUE(log.contains("url http://127.0.0.1:9/Videos/ep-2/stream.mp4"));
    EXPECT_FALSE(log.contains("secret-key"));

    page->viewModel()->mediaPlaybackState()->setDuration(600);
    // The half second separates the two destinations: the server hears whole seconds, 130.5
    // becoming 130 * ticksPerSecond, while the local store keeps 130.5.
    page->viewModel()->mediaPlaybackState()->setProgress(130.5);
    page->disappear();
    ASSERT_TRUE(waitUntil([&] { return f.facade->reports().size() == 2; }));
    EXPECT_EQ(f.facade->reportStates(), (QStringList{"", "Stopped"}));
    EXPECT_EQ(f.facade->reports().last().second.PositionTicks, 130 * ticksPerSecond);
    EXPECT_EQ(f.positions.saved("ep-2"), std::optional(130.5));
    // A direct play has no server job to end.
    EXPECT_TRUE(f.facade->calls().filter("stopTranscoding").isEmpty());
}

// The launcher has asked the server and the view host opens the address it chose: the page
// uses that answer and asks again only when it was handed none.
TEST(PlayerPageController, AHandedAnswerIsPlayedWithoutAskingAgain)
{
    PageFixture f;
    const ORVXMediaModel media = withResume(item("m", "M"), 40);
    // An answer is scripted although none should be asked for. If the page did ask, it would get a
    // stream and send a load, and both checks below would show it.
    f.facade->playbackAnswers.insert("m", playbackOf({sourceWith(streamOf("m"))}));
    auto page = f.page(streamOf("m"), trackingOf(media));
    page->viewModel()->setPlayer(f.engine);
    page->appear();
    // The season request is still expected, as the handed answer covers only the playback. Waiting
    // for it shows that the page has begun its server work before the absence of a playback
    // request is checked.
    ASSERT_TRUE(waitUntil([&] { return f.facade->calls().contains("episodes:series-1/season-1"); }));
    settle(*f.facade);
    EXPECT_TRUE(f.facade->calls().filter("playback:").isEmpty());
    // No load comes from the page here: the address was passed to it at construction, and opening
    // that one is left to the view host.
    EXPECT_TRUE(f.loads().isEmpty());
    EXPECT_EQ(page->tracking()->playbackData()->PlaySessionId, QStringLiteral("session-1"));
}

// An open that fails must leave the viewer's place where it was, here and on the server.
TEST(PlayerPageController, NothingIsReportedOrSavedBeforeTheEnginePlays)
{
    PageFixture f;
    // The place is 53 s of 600 s, the same as the server's. A save at 0 from the failed open would
    // replace it, and the last check would see that.
    f.positions.positions.savePosition(QStringLiteral("m"), 53, 600);
    auto page = f.page(streamOf("m"), trackingOf(withResume(item("m"), 53)));
    page->viewModel()->setPlayer(f.engine);
    page->appear();
    // An engine announces it is not paused before it has opened anything.
    page->delegate()->onPlayEvent(1, {{"state", 0}, {"time", 0.0}});
    // Event 4 ends a play; with an error text it is a failure instead of the end of the item. The
    // page must not treat it as watched or report a stop.
    page->delegate()->onPlayEvent(4, {{"state", 1}, {"error", "loading failed"}});
    ASSERT_TRUE(waitUntil([&] { return !page->failureMessage().isEmpty(); }));
    page->disappear();
    // Reports travel on another thread, so an empty list means something only after the facade's
    // answers so far were handled.
    settle(*f.facade);
    EXPECT_TRUE(f.facade->reports().isEmpty());
    EXPECT_EQ(f.positions.saved("m"), std::optional(53.0));
}

TEST(PlayerPageController, ATranscodedPlayEndsItsServerJob)
{
    // Both the play method and the session matter: the method marks a play that has a job on the
    // server, and the session names the job to end. Different sessions per item show which job was
    // stopped.
    const auto transcoded = [](const QString& id, const QString& session) {
        ORVXEmbyMediaSource source = sourceWith(streamOf(id));
        source.playMethod = playmethod::transcode;
        ORVXEmbyPlaybackModel model = playbackOf({source});
        model.sessionId = session;
        return model;
    };
    PageFixture f;
    f.facade->playbackAnswers.insert("a", transcoded("a", "session-a"));
    f.facade->playbackAnswers.insert("b", transcoded("b", "session-b"));
    auto page = f.playing(item("a"));
    page->appear();
    ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 1; }));
    // Moving on to another item ends the first one's job, even though it never played.
    page->viewModel()->mediaState()->setMedia(item("b"));
    ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 2; }));
    // Exactly one stop, for the item being left. The new item's job must survive the change, or
    // its stream would end under the viewer.
    EXPECT_EQ(f.facade->calls().filter("stopTranscoding"), QStringList{"stopTranscoding:session-a"});
    PageFixture::enginePlaysAt(*page, 5);
    page->disappear();
    // The second stop belongs to closing the page while "b" plays. It is awaited by count because
    // the first one is already in the list.
    ASSERT_TRUE(waitUntil([&] { return f.facade->calls().filter("stopTranscoding").size() == 2; }));
    EXPECT_EQ(f.facade->calls().filter("stopTranscoding").last(), "stopTranscoding:session-b");
    ASSERT_TRUE(waitUntil([&] { return f.facade->reportStates().contains("Stopped"); }));
    EXPECT_EQ(f.facade->reports().last().second.PlaySessionId, QStringLiteral("session-b"));
}

// At the end of an episode the server hears a stop at the end; the next episode of the season
// is offered, the last one closes the page.
TEST(PlayerPageController, TheEndOfAnItemOffersTheNextEpisodeOrCloses)
{
    const QList<ORVXMediaModel> season{item("ep-1", "One"), item("ep-2", "Two"), item("ep-3", "Three")};
    // offered is the title the page is expected to signal, empty when there is no next episode.
    // closes says whether finished is sent, which happens when the offer is declined or there was
    // nothing to offer.
    struct Case
    {
        const char* name;
        const char* id;
        bool accept;
        QString offered;
        bool closes;
    };
    const Case cases[] = {
        {"the next episode, taken", "ep-2", true, "Three", false},
        {"the next episode, turned down", "ep-2", false, "Three", true},
        {"the last episode", "ep-3", false, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.serveSeason(season);
        auto page = f.playing(item(c.id, c.id == QLatin1String("ep-2") ? "Two" : "Three", "Series"));
        QString offered;
        bool closed = false;
        QObject::connect(page.get(), &PlayerPageController::nextEpisodeOffered,
                         [&](const QString& title) { offered = title; });
        QObject::connect(page.get(), &PlayerPageController::finished, [&] { closed = true; });
        page->appear();
        // The playlist must have arrived before the end is simulated: the next episode is taken
        // from it, and without it even "ep-2" would look like the last one.
        ASSERT_TRUE(waitUntil([&] {
            return f.loads().size() == 1 && page->viewModel()->mediaState()->playlist().size() == 3;
        }));
        page->viewModel()->mediaPlaybackState()->setDuration(1500);
        // Half a second short of the 1500 s duration on purpose. The stop is expected at 1500, so
        // it has to come from the duration; the last position cut to whole seconds would give
        // 1499.
        PageFixture::enginePlaysAt(*page, 1499.5);
        page->viewModel()->playbackState()->setIsLoading(true); // the engine idles at the end
        // Event 4 without an error text is the normal end of the item.
        page->delegate()->onPlayEvent(4, {{"state", 1}});
        ASSERT_TRUE(waitUntil([&] { return f.facade->reportStates().contains("Stopped"); }));
        EXPECT_FALSE(page->viewModel()->playbackState()->isLoading());
        EXPECT_EQ(f.facade->reports().last().second.PositionTicks, 1500 * ticksPerSecond);
        // Played to the end: watched here, no place kept.
        EXPECT_TRUE(f.positions.positions.isWatched(QString::fromLatin1(c.id)));
        EXPECT_EQ(offered, c.offered);
        if (c.accept) {
            page->playNextEpisode();
            ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 2; }));
            EXPECT_EQ(f.loads().last(), "loadVideo " + streamOf("ep-3") + " 0");
            // The new item reports from its own first position, with its own session.
            PageFixture::enginePlaysAt(*page, 0.5);
            // The three states are the first episode's start, its stop and the new episode's
            // start. Waiting for the third proves that a new play was opened with the server.
            ASSERT_TRUE(waitUntil([&] { return f.facade->reportStates().size() == 3; }));
            EXPECT_EQ(f.facade->reportStates().last(), "");
            EXPECT_EQ(f.facade->reports().last().second.ItemId, "ep-3");
        } else if (!c.offered.isEmpty()) {
            page->cancelNextEpisode();
        }
        EXPECT_EQ(closed, c.closes);
        // The page closing after the end reports nothing twice.
        const qsizetype stops = f.facade->reportStates().count("Stopped");
        page->disappear();
        settle(*f.facade);
        // After an accepted offer "ep-3" is playing, so closing adds one stop for it. In the other
        // cases the item had already been stopped at its end, and the count must not change.
        EXPECT_EQ(f.facade->reportStates().count("Stopped"), stops + (c.accept ? 1 : 0));
    }
}

// The next episode's play information is awaited with the loading shown; when none comes
// (the server answers nothing, or too late) the page says why, what played before stays
// paused under the card, and the page names that episode as the one it showed last.
TEST(PlayerPageController, AnItemWhosePlayInformationNeverComesSaysWhy)
{
    using namespace std::chrono_literals;
    // Both cases hold back the answer for "ep-2", and no playback answer is scripted for it, so
    // releasing it delivers nothing. They differ in whether that arrives before the page gives up,
    // and each way has its own sentence.
    struct Case
    {
        const char* name;
        bool answered; // with nothing; otherwise never, until the page gives up
        const char* sentence;
    };
    const Case cases[] = {
        {"nothing answered", true, "The server could not be reached."},
        {"given up", false, "The server did not answer in time."},
    };
    const QList<ORVXMediaModel> season{item("ep-1", "One", "Series"), item("ep-2", "Two", "Series")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.facade->playbackAnswers.insert("ep-1", playbackOf({sourceWith(streamOf("ep-1"))}));
        f.facade->episodesAnswer = season;
        f.facade->hold("ep-2");
        auto page = f.playing(season.first());
        // One hour keeps the limit out of the way where the empty answer must be what ends the
        // wait. 200 ms lets the limit pass quickly where nothing is released.
        page->setPlaybackInfoGiveUp(c.answered ? 1h : 200ms);
        QStringList told;
        QObject::connect(page.get(), &PlayerPageController::itemFailed,
                         [&](const QString& sentence) { told.append(sentence); });
        QStringList closed;
        // The sender is a shared object that outlives this pass, while the lambda writes to a
        // local list. The connection is kept so that it can be cut before the list goes away.
        const QMetaObject::Connection closing =
            QObject::connect(&MobileVideoPlayerHelper::shared(), &MobileVideoPlayerHelper::playerClosed,
                             [&](const QString& id) { closed.append(id); });
        page->appear();
        ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 1; }));
        PlayerPlaybackState& loading = *page->viewModel()->playbackState();
        // Cleared by hand, as a playing engine would have done, so that a true value further down
        // can only come from the change of item.
        loading.setIsLoading(false);

        page->viewModel()->mediaState()->setMedia(season.last());
        ASSERT_TRUE(waitUntil([&] { return f.facade->calls().contains("playback:ep-2"); }));
        EXPECT_TRUE(loading.isLoading()) << "the wait shows";
        if (c.answered)
            f.facade->release("ep-2");
        ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }, 5s));
        EXPECT_EQ(told, QStringList{QCoreApplication::translate("PlaybackFailureText", c.sentence)});
        EXPECT_FALSE(loading.isLoading());
        // Still the first episode's load alone: without play information there is nothing to hand
        // to the engine, which is paused and not stopped.
        EXPECT_EQ(f.loads().size(), 1);
        EXPECT_EQ(f.engine->commands.last(), "pause");

        page->disappear();
        EXPECT_EQ(closed, QStringList{"ep-2"});
        QObject::disconnect(closing);
        // Where the page gave up, the answer is still held. Letting it go now brings it in after
        // the page has closed, and settle then handles it before the fixture is taken down.
        f.facade->release("ep-2");
        settle(*f.facade);
    }
}

TEST(PlayerPageController, OnlyADifferentItemStartsALoad)
{
    PageFixture f;
    const ORVXMediaModel first = item("ep-1", "One", "Series");
    f.facade->playbackAnswers.insert("ep-1", playbackOf({sourceWith(streamOf("ep-1"))}));
    f.facade->playbackAnswers.insert("ep-2", playbackOf({sourceWith(streamOf("ep-2"))}));
    auto page = f.playing(first);
    page->appear();
    ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 1; }));

    PlayerMediaState& state = *page->viewModel()->mediaState();
    // Setting the record that is already playing must not ask the server again or restart the
    // video. The exact request list below would show a second "playback:ep-1".
    state.setMedia(first); // the same record again
    state.setMedia(item("ep-2", "Two", "Series"));
    ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 2; }));
    EXPECT_EQ(f.facade->calls().filter("playback:"), (QStringList{"playback:ep-1", "playback:ep-2"}));
    EXPECT_EQ(f.loads().last(), "loadVideo " + streamOf("ep-2") + " 0");
    // Clearing the item is a change too, but it has no id to ask for, so the number of requests
    // stays at two.
    state.setMedia(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.facade->calls().filter("playback:").size(), 2);
}

TEST(PlayerPageController, DanmakuEpisodeFromThePlaylist)
{
    // searches holds the expected keyword and index. The index counts from 0 within the season
    // list, and playlistSize is checked separately because a film fills the playlist without
    // searching.
    struct Case
    {
        const char* name;
        std::optional<QString> seriesName;
        std::optional<QString> title;
        std::optional<QList<ORVXMediaModel>> episodes;
        QList<std::pair<QString, int>> searches;
        qsizetype playlistSize;
    };
    // "Pilot" stands at 0 and 2, and the expected index is 2: a later match replaces an earlier
    // one. The same rule gives 2 for the untitled list, where the absent titles at 1 and 2 both
    // equal the item's absent title.
    const QList<ORVXMediaModel> repeated{item("a", "Pilot"), item("b", "Other"), item("c", "Pilot"),
                                         item("d", "End")};
    const QList<ORVXMediaModel> untitled{item("a", "One"), item("b"), item("c")};
    const Case cases[] = {
        {"a film has a playlist but no search", std::nullopt, "Pilot", repeated, {}, 4},
        {"repeated titles give the last", "Show", "Pilot", repeated, {{"Show", 2}}, 4},
        {"an unknown title gives 0", "Show", "Missing", repeated, {{"Show", 0}}, 4},
        {"two absent titles are equal", "Show", std::nullopt, untitled, {{"Show", 2}}, 3},
        {"no episodes keep the playlist", "Show", "Pilot", std::nullopt, {{"Show", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.facade->episodesAnswer = c.episodes;
        // The id "x" is in none of the lists, so the index can only be found by title. A title
        // without a match falls back to 0, the same index as the first episode.
        auto page = f.page(streamOf("x"), trackingOf(item("x", c.title, c.seriesName)));
        page->appear();
        ASSERT_TRUE(waitUntil([&] { return f.facade->calls().contains("episodes:series-1/season-1"); }));
        settle(*f.facade);
        EXPECT_EQ(f.danmakuSearches, c.searches);
        EXPECT_EQ(page->viewModel()->mediaState()->playlist().size(), c.playlistSize);
    }
}

// When the page moves on to another episode (by itself at the end, or from the playlist), the
// comments of the one before leave the screen at once, whether matched or picked in the sheet,
// and the new episode's are matched and loaded as at opening.
TEST(PlayerPageController, TheCommentsFollowTheEpisode)
{
    struct Case
    {
        const char* name;
        bool picked;   // the viewer picked the first episode's comments in the sheet
        bool playlist; // moved on from the playlist; otherwise at the end, to the next
    };
    const Case cases[] = {
        {"matched, then the next episode at the end", false, false},
        {"picked in the sheet, then a playlist row", true, true},
    };
    const QList<ORVXMediaModel> season{item("ep-1", "One", "Series"), item("ep-2", "Two", "Series")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        // Has to be set before the page is built, since page() decides then whether the recorder
        // replaces the real search.
        f.realDanmaku = true;
        test::FixtureHttpServer comments;
        test::useAsCommentService(comments);
        // One match with two episodes, in season order. Index 0 leads to 101 and index 1 to 102,
        // so the text that arrives tells which index the page worked out. Episode 900 is not in
        // this answer and can be reached only by picking it.
        comments.on("GET", test::episodeSearchPath, test::jsonAnswer(R"({"hasMore":false,"animes":[
                        {"animeId":1,"type":"tvseries","episodes":[{"episodeId":101},{"episodeId":102}]}]})"));
        comments.on("GET", "/api/v2/comment/101", test::jsonAnswer(test::commentsAnswer({{"1", "first"}})));
        comments.on("GET", "/api/v2/comment/102", test::jsonAnswer(test::commentsAnswer({{"1", "second"}})));
        comments.on("GET", "/api/v2/comment/900", test::jsonAnswer(test::commentsAnswer({{"1", "picked"}})));
        f.serveSeason(season);
        auto page = f.playing(season.first());
        DanmakuViewModel& danmaku = *page->viewModel()->danmakuViewModel();
        // Gives the text only when there is exactly one comment. An empty list, or old and new
        // comments mixed together, yields an empty string and keeps the waits below from
        // succeeding by mistake.
        const auto loaded = [&danmaku] {
            return danmaku.comments().size() == 1 ? danmaku.comments().first().content : QString();
        };
        page->appear();
        ASSERT_TRUE(waitUntil([&] { return loaded() == "first"; }));
        if (c.picked) {
            // The pick replaces the matched comment. It happens after "first" has loaded, so the
            // matching can't finish later and overwrite it.
            ASSERT_TRUE(test::finish(danmaku.loadDanmaku(DanDanAnime{}, DanDanEpisode{900})));
            ASSERT_EQ(loaded(), "picked");
        }
        ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 1; }));
        page->viewModel()->mediaPlaybackState()->setDuration(60);
        // The comment has to be on screen before the change of episode; otherwise the check for no
        // active items would pass without anything having been removed.
        PageFixture::enginePlaysAt(*page, 1);
        ASSERT_TRUE(waitUntil([&] { return danmaku.activeItems()->count() == 1; }));

        if (c.playlist) {
            page->viewModel()->mediaState()->setMedia(season.last());
        } else {
            // Brings the position close to the 60 s duration before the end event, so this counts
            // as an item played through and the next episode can be taken.
            PageFixture::enginePlaysAt(*page, 59.5);
            page->delegate()->onPlayEvent(4, {});
            ASSERT_TRUE(waitUntil([&] { return !f.facade->reportStates().filter("Stopped").isEmpty(); }));
            page->playNextEpisode();
        }
        // Checked without waiting: the old comments must be gone by the time the change of item
        // returns, not only when the new ones arrive.
        EXPECT_EQ(danmaku.activeItems()->count(), 0);
        EXPECT_TRUE(danmaku.comments().isEmpty());

        ASSERT_TRUE(waitUntil([&] { return loaded() == "second"; }));
        // One search per episode. The second shows that the new episode was matched afresh and did
        // not reuse the first match.
        EXPECT_EQ(comments.requestsTo(test::episodeSearchPath).size(), 2);
        EXPECT_EQ(f.loads().size(), 2);
        PageFixture::enginePlaysAt(*page, 0.9);
        ASSERT_TRUE(waitUntil([&] { return danmaku.activeItems()->count() == 1; }));
        page->disappear();
        settle(*f.facade);
    }
}

// Back ends the play at once: what the engine sent before it stopped and is handled only
// after Back (a position, the pause its stop causes) starts no play and reports nothing after
// the play's stop.
TEST(PlayerPageController, EngineEventsHandledAfterBackReportNothing)
{
    // reports is the complete expected history. In the second case the jump from 5 to 59.5 brings
    // a "Progress" before the stop; the next episode adds nothing, because it never played.
    struct Case
    {
        const char* name;
        bool nextLoading; // Back while the next episode opens, before it has played
        QStringList reports;
    };
    const Case cases[] = {
        {"playing", false, {"", "Stopped"}},
        {"the next episode opening", true, {"", "Progress", "Stopped"}},
    };
    const QList<ORVXMediaModel> season{item("ep-1", "One", "Series"), item("ep-2", "Two", "Series")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.serveSeason(season);
        auto page = f.playing(season.first());
        page->appear();
        ASSERT_TRUE(waitUntil([&] {
            return f.loads().size() == 1 && page->viewModel()->mediaState()->playlist().size() == 2;
        }));
        page->viewModel()->mediaPlaybackState()->setDuration(60);
        PageFixture::enginePlaysAt(*page, 5);
        if (c.nextLoading) {
            PageFixture::enginePlaysAt(*page, 59.5);
            page->delegate()->onPlayEvent(4, {});
            ASSERT_TRUE(waitUntil([&] { return f.facade->reportStates().contains("Stopped"); }));
            page->playNextEpisode();
            // Waiting for the second load puts the page exactly between two plays: the new item is
            // open, but the engine has not given a position for it yet.
            ASSERT_TRUE(waitUntil([&] { return f.loads().size() == 2; }));
        }
        page->disappear();
        // These reach the delegate after the page has closed. The position alone could look like
        // the first frame of a new play, and the pause could look like progress, so both are sent.
        page->delegate()->onPlayEvent(0, {{"time", 7.0}});
        page->delegate()->onPlayEvent(1, {{"state", 1}, {"time", 7.0}});
        // Proof that the late events really were handled. Without this wait the report list could
        // be compared before they had a chance to do harm.
        ASSERT_TRUE(waitUntil([&] { return page->viewModel()->mediaPlaybackState()->progress() == 7.0; }));
        settle(*f.facade);
        // Waits for at least the expected number, so a surplus report doesn't block it. After one
        // more settle the exact comparison catches any extra.
        ASSERT_TRUE(waitUntil([&] { return f.facade->reportStates().size() >= c.reports.size(); }));
        settle(*f.facade);
        EXPECT_EQ(f.facade->reportStates(), c.reports);
    }
}

TEST(PlayerPageController, OverlappingAnswersPlayOnlyTheCurrentItem)
{
    // "b" is chosen before "c", so "b" is the older request. Both orders are needed: an answer for
    // a left item may come before the current one, where it must not load, or after it, where it
    // must not replace what plays.
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older answer first" : "older answer last");
        PageFixture f;
        f.facade->playbackAnswers.insert("b", playbackOf({sourceWith(streamOf("b"))}));
        f.facade->playbackAnswers.insert("c", playbackOf({sourceWith(streamOf("c"))}));
        f.facade->hold("b");
        f.facade->hold("c");
        auto page = f.page(streamOf("a"));
        page->viewModel()->setPlayer(f.engine);
        page->appear();
        PlayerMediaState& state = *page->viewModel()->mediaState();
        // Both items are set while both answers are held, so two requests are open at the same
        // time and the order of release alone decides which answer arrives first.
        state.setMedia(item("b"));
        state.setMedia(item("c"));
        f.facade->release(olderFirst ? "b" : "c");
        f.facade->release(olderFirst ? "c" : "b");
        settle(*f.facade);
        // One load in either order, and for "c". An answer is therefore judged by the item it
        // belongs to and not by when it arrives.
        EXPECT_EQ(f.loads(), QStringList{"loadVideo " + streamOf("c") + " 0"});
    }
}

TEST(PlayerPageController, ClosingGivesBackTheTabBarAndTheExternalScreen)
{
    // tabBarAfter is the opposite of hideTabBar: a page closes back into a second-level page,
    // where the setting decides whether the bar may show. commands is empty without an engine, as
    // there is nothing to stop.
    struct Case
    {
        const char* name;
        bool engine;
        bool hideTabBar;
        std::optional<bool> tabBarAfter;
        QStringList commands;
    };
    const Case cases[] = {
        {"engine, tab bar setting off", true, false, true, {"stop", "quit"}},
        {"engine, tab bar setting on", true, true, false, {"stop", "quit"}},
        {"no engine, tab bar setting off", false, false, true, {}},
        {"no engine, tab bar setting on", false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        AppearancesSettings::shared().setHideTabbarInSecondPage(c.hideTabBar);
        OneExternalScreen screen;
        ExternalScreenRegistry::installShared(&screen);
        QQuickItem shown;
        // Stands for the video surface on the second screen. It is declared after the screen, so
        // it is destroyed first and never outlives its parent.
        shown.setParentItem(&screen.content);
        const ORVXMediaModel media = item("m");
        auto page = f.page(streamOf("m"), trackingOf(media));
        if (c.engine)
            page->viewModel()->setPlayer(f.engine);
        page->appear();
        // The position goes through the delegate, which works without an engine too. That is why
        // the saved place of 33 s and the stop report are expected in all four cases.
        PageFixture::enginePlaysAt(*page, 33);
        page->disappear();
        EXPECT_EQ(f.tabBar.visible, c.tabBarAfter);
        EXPECT_TRUE(screen.content.childItems().isEmpty());
        // Only stop and quit are compared, in that order; other commands sent to the engine are
        // not this case's concern.
        EXPECT_EQ(f.engine->commands.filter(QRegularExpression("^(stop|quit)")), c.commands);
        EXPECT_EQ(f.positions.saved("m"), std::optional(33.0));
        ASSERT_TRUE(waitUntil([&] { return f.facade->reportStates().contains("Stopped"); }));
        // The registry was given the address of a local object, so it is withdrawn before that
        // object goes out of scope at the end of the pass.
        ExternalScreenRegistry::installShared(nullptr);
    }
}

TEST(PlayerPageController, StartPositionsTheEngineCanTake)
{
    // A negative stored position starts at the beginning.
    {
        PageFixture f;
        f.facade->playbackAnswers.insert("m", playbackOf({sourceWith(streamOf("m"))}));
        // The server's -40 becomes an explicit 0 in the load command. That differs from the URL
        // cases below, where an unusable start leaves the position out altogether.
        auto page = f.playing(withResume(item("m"), -40));
        page->appear();
        ASSERT_TRUE(waitUntil([&] { return !f.loads().isEmpty(); }));
        EXPECT_EQ(f.loads(), QStringList{"loadVideo " + streamOf("m") + " 0"});
    }
    // A new URL starts at the option's whole seconds when the engine's type carries them.
    struct Case
    {
        std::optional<double> start;
        QString load;
    };
    const QString next = QStringLiteral("http://127.0.0.1:9/next.mp4");
    // 12.7 is cut to 12, not rounded to 13. Zero, a negative value, 1e30, which no integer type
    // here could hold, and a value that is not a number all give a load without a start, the same
    // as no option.
    const Case cases[] = {
        {12.7, "loadVideo " + next + " 12"}, {std::nullopt, "loadVideo " + next},
        {0.0, "loadVideo " + next},          {-3.0, "loadVideo " + next},
        {1e30, "loadVideo " + next},         {std::nan(""), "loadVideo " + next},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load.toStdString());
        PageFixture f;
        PlayerOption option;
        option.startPosition = c.start;
        auto page = f.page(QStringLiteral("http://127.0.0.1:9/first.mp4"), {}, option);
        page->changeVideoURL(next); // no engine yet: nothing to load
        page->viewModel()->setPlayer(f.engine);
        // An empty URL has nothing to open either. The command list below must hold exactly one
        // load, the one from the call that had both an engine and an address.
        page->changeVideoURL(std::nullopt);
        page->changeVideoURL(next);
        EXPECT_EQ(f.engine->commands, QStringList{c.load});
        // The engine must report to this page's delegate, or its positions, its end and its
        // failures would reach nobody.
        EXPECT_EQ(f.engine->delegate(), page->delegate());
    }
}

// Two pages can overlap while one replaces the other, and the entry belongs to whichever appeared
// last. The older page's closing must compare before removing; a plain removal would leave the
// newer page without remote control.
TEST(PlayerPageController, ClosingRemovesOnlyItsOwnRemoteEntry)
{
    PageFixture f;
    auto older = f.page(streamOf("a"));
    auto newer = f.page(streamOf("b"));
    older->appear();
    newer->appear();
    older->disappear();
    EXPECT_EQ(DI::Bean::shared().resolve<RemoteControlAction>(), newer->viewModel());
    newer->disappear();
    EXPECT_EQ(DI::Bean::shared().resolve<RemoteControlAction>(), nullptr);
}

TEST(PlayerPageController, AFailedOpenEndsTheLoadingAndTellsThePage)
{
    PageFixture f;
    auto page = f.page(QStringLiteral("http://127.0.0.1:9/missing.mp4"));
    page->appear();
    QString told;
    QObject::connect(page.get(), &PlayerPageController::failed, [&](const QString& text) { told = text; });
    // Loading is on from appear(), even with no engine set. This is checked first so that the
    // false at the end shows a real change.
    ASSERT_TRUE(page->viewModel()->playbackState()->isLoading());
    page->delegate()->onPlayEvent(4, {{"state", 1}, {"error", "loading failed"}});
    ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }));
    // The signal and failureMessage() both carry the engine's phrase as it came. Turning it into a
    // sentence for the viewer is a separate step, PlaybackFailureText::forEngine.
    EXPECT_EQ(told, "loading failed");
    EXPECT_EQ(page->failureMessage(), "loading failed");
    EXPECT_FALSE(page->viewModel()->playbackState()->isLoading());
}

// The viewer reads sentences: the engines' phrases are put in words of their own, an unknown
// one is made a sentence as it is, and a request names how it failed.
TEST(PlaybackFailureText, EngineTextsAndRequestFailuresAreSentences)
{
    // Looks the text up in the same translation context as the code under test, so the comparison
    // also holds when a translation is installed.
    const auto said = [](const char* text) {
        return QCoreApplication::translate("PlaybackFailureText", text);
    };
    // The first three phrases are known and have sentences of their own. An unknown one is
    // trimmed, gets a capital and a full stop: "  something new happened " becomes "Something new
    // happened." A closing mark already there is kept, and an empty text stays empty instead of
    // becoming a lone full stop.
    const struct
    {
        QString engine;
        QString shown;
    } engines[] = {
        {"loading failed", said("The video could not be loaded.")},
        {"Unrecognized file format", said("The video's format is not one the player can read.")},
        {"the media could not be played", said("The video could not be played.")},
        {"  something new happened ", "Something new happened."},
        {"already a sentence!", "Already a sentence!"},
        {"", ""},
    };
    for (const auto& row : engines)
        EXPECT_EQ(PlaybackFailureText::forEngine(row.engine), row.shown) << row.engine.toStdString();

    using Kind = RequestFailure::Kind;
    EXPECT_EQ(PlaybackFailureText::forRequest({Kind::refused}, false),
              said("The server refused the connection."));
    EXPECT_EQ(PlaybackFailureText::forRequest({Kind::timedOut}, false),
              said("The server did not answer in time."));
    // The HTTP status is filled into the sentence, so the viewer sees 503 and not just that there
    // was an error.
    EXPECT_EQ(PlaybackFailureText::forRequest({Kind::serverError, 503}, false),
              said("The server answered with an error (HTTP %1).").arg(503));
    EXPECT_EQ(PlaybackFailureText::forRequest({Kind::unreadable}, false),
              said("The server's answer could not be read."));
    // A failure with no kind set falls back to the general sentence that the server could not be
    // reached.
    EXPECT_EQ(PlaybackFailureText::forRequest({}, false), said("The server could not be reached."));
    // An answer that came with nothing to play is no failure of the request.
    EXPECT_EQ(PlaybackFailureText::forRequest({Kind::refused}, true),
              said("The server offers no stream the player can open."));
}

TEST(PlayerPageController, ReportsCarryWhatThePlayerKnows)
{
    PageFixture f;
    ORVXEmbyMediaSource source = sourceWith(streamOf("m"));
    // The embedded audio streams are 1 and 2 and the embedded subtitle is 3. The external subtitle
    // 7 has no track in the engine's list and must not shift the pairing.
    source.mediaStreams = QList{stream("Video", 0), stream("Audio", 1), stream("Audio", 2),
                                stream("Subtitle", 3), stream("Subtitle", 7, true)};
    ORVXMediaModel media = item("m");
    auto data = std::make_shared<ORVXMediaPlaybackTrackingData>();
    data->mediaId = media.id;
    data->media = media;
    data->ref = std::make_shared<ORVXEmbyPlaybackModel>(playbackOf({source}));
    auto page = f.page(streamOf("m"), data);
    f.engine->audioList = {test::track("no", 2), test::track("1", 2), test::track("2", 2)};
    f.engine->subtitleList = {test::track("no", 3), test::track("1", 3)};
    page->viewModel()->setPlayer(f.engine);
    page->appear();

    page->viewModel()->mediaPlaybackState()->setDuration(600);
    page->viewModel()->settingsState()->setPlaybackSpeed(1.5);
    page->viewModel()->settingsState()->setVolume(0.4f);
    // Brings the engine's track lists into the media state. The selections below are positions in
    // those lists, so the lists have to be there first.
    page->viewModel()->reloadTracks();
    PlayerMediaState& state = *page->viewModel()->mediaState();
    // Position 0 is the "no" entry, so 2 selects track "2", the second real audio track, which
    // pairs with the second audio stream, server index 2. Subtitle position 1 selects track "1",
    // which pairs with stream 3.
    state.setSelectedAudioIndex(2);
    state.setSelectedSubtitleIndex(1);
    const ORVXEmbyPlaybackData* record = &*page->tracking()->playbackData();
    EXPECT_TRUE(record->CanSeek);
    EXPECT_EQ(record->PlaybackRate, 1.5);
    // The player's volume runs from 0 to 1 and the record's from 0 to 100, so 0.4 becomes 40.
    // Muting gives 0 further down although the volume setting itself is untouched.
    EXPECT_EQ(record->VolumeLevel, 40);
    EXPECT_EQ(record->AudioStreamIndex, std::optional<qint64>(2));
    EXPECT_EQ(record->SubtitleStreamIndex, std::optional<qint64>(3));

    page->viewModel()->settingsState()->setIsMuted(true);
    state.setSelectedSubtitleIndex(0);
    // Fetched again because the pointer leads into the tracking object's optional record, which
    // may have been replaced since it was last read.
    record = &*page->tracking()->playbackData();
    EXPECT_EQ(record->VolumeLevel, 0);
    // Subtitles turned off are sent as -1 and not left absent, so the server can tell "none" from
    // "not known".
    EXPECT_EQ(record->SubtitleStreamIndex, std::optional<qint64>(-1));
}

TEST(ServerStreamIndex, TracksMatchStreamsByPosition)
{
    ORVXEmbyMediaSource source;
    // Counting only embedded audio leaves 5 and 9, in that order. Stream 4 comes first but is
    // external, and stream 0 is video. Track "1" therefore gives 5 and track "2" gives 9.
    source.mediaStreams =
        QList{stream("Audio", 4, true), stream("Audio", 5), stream("Video", 0), stream("Audio", 9)};
    PlayerTrackModel added = test::track("3", 2);
    // A track added from outside has no counterpart among the embedded streams, so it must give no
    // index even though it is third in the list.
    added.external = true;
    const PlayerTrackList tracks{test::track("no", 2), test::track("1", 2), test::track("2", 2), added};
    struct Case
    {
        QString id;
        std::optional<qint64> index;
    };
    // "no" means that nothing is selected and "7" is in no list. Neither may fall back to some
    // stream, because the server would then record a choice the viewer never made.
    for (const Case& c : {Case{"1", 5}, Case{"2", 9}, Case{"3", std::nullopt}, Case{"no", std::nullopt},
                          Case{"7", std::nullopt}}) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(serverStreamIndex(source, "Audio", tracks, c.id), c.index);
    }
    // A source without streams gives no index even for a track that exists.
    EXPECT_EQ(serverStreamIndex(ORVXEmbyMediaSource{}, "Audio", tracks, "1"), std::nullopt);
}

TEST(PlayerPageController, SourceChoiceOfTheAnswer)
{
    struct Case
    {
        const char* name;
        QList<ORVXEmbyMediaSource> sources;
        QStringList loads;
    };
    const QString later = QStringLiteral("http://127.0.0.1:9/later.mkv");
    // Candidates are tried in order. An empty direct stream with a plain file path offers nothing
    // to open, so the first case moves on to the second source. In the next case the path is an
    // http address and is taken before the direct stream of the same source.
    const Case cases[] = {
        {"a later candidate's direct stream plays",
         {sourceWith(QString(), "/media/a.mkv"), sourceWith(later, "/media/b.mkv")},
         {"loadVideo " + later + " 0"}},
        {"an origin path wins",
         {sourceWith(later, "http://127.0.0.1:9/origin.mkv")},
         {"loadVideo http://127.0.0.1:9/origin.mkv 0"}},
        {"no candidate plays nothing", {sourceWith(QString(), "/media/a.mkv")}, {}},
        {"no sources play nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.facade->playbackAnswers.insert("m", playbackOf(c.sources));
        auto page = f.playing(item("m"));
        // Set to false first, so the final check depends on what appear() and the answer do and
        // not on a value from construction.
        page->viewModel()->playbackState()->setIsLoading(false);
        page->appear();
        settle(*f.facade);
        EXPECT_EQ(f.loads(), c.loads);
        // Loading stays on only where a load was sent and the engine still has to begin. With
        // nothing to play it must be off, or the viewer would wait for a video that isn't coming.
        EXPECT_EQ(page->viewModel()->playbackState()->isLoading(), !c.loads.isEmpty());
    }
}
