// The play launchers against the real Emby facade at a loopback fixture server: what is
// played, with which tracking data and resume position, and when it goes to a peer instead.
#include "LaunchDoubles.h"
#include "ManualGiveUp.h"
#include "PlayerFixture.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "model/ORVXMediaUserData.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPage.h"
#include "player/PlayerViewModel.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/ServerApiCompat.h"
#include "settings/VideoSettings.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

using Response = FixtureHttpServer::Response;

const QByteArray playbackPath = "/emby/Items/m1/PlaybackInfo";

ORVXMediaModel film(std::optional<QString> id = QStringLiteral("m1"))
{
    ORVXMediaModel media;
    media.id = std::move(id);
    media.title = QStringLiteral("A Film");
    return media;
}

// One launcher over settings, positions, a navigator and a peer of its own, with the Emby
// facade of a fixture server registered as the current one.
struct LaunchFixture : PositionStore
{
    UserDefaults prefs{freshPath(paths::configDir(), "video")};
    VideoSettings settings{prefs};
    MobileVideoPlayerHelper helper{settings, positions};
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();
    std::shared_ptr<FakePeer> peer = std::make_shared<FakePeer>();
    FixtureHttpServer server;
    std::shared_ptr<IApiCompat> facade;

    LaunchFixture()
    {
        facade = makeServerApiCompat(SiteModel::SiteType::emby,
                                     {{"url", address()}, {"uid", "u1"}, {"token", "t0k"}});
        BeanContainer::shared().setBean<IApiCompat>(facade);
        setCurrentNavigator(navigator);
        // A ready peer that only takes what it is asked to play.
        setPeerClient(peer);
        settings.setPlayNearbyFirst(false);
    }
    ~LaunchFixture()
    {
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        setCurrentNavigator(nullptr);
    }

    QString address() const { return server.url().toString().chopped(1); }

    // Launches the item and waits until its answer has been dealt with.
    void launch(const ORVXMediaModel& media, const QVariant& ref = {})
    {
        helper.openVideo(media, {}, ref);
        EXPECT_TRUE(waitUntil([&] { return !helper.isLaunching(*media.id); }, std::chrono::seconds(30)));
    }
};

QByteArray playbackAnswer(const char* sources)
{
    return QByteArray(R"({"PlaySessionId": "ps-1", "MediaSources": )") + sources + "}";
}

TEST(PlayLauncher, ChoosesTheStreamOfTheAnswer)
{
    struct Case
    {
        const char* name;
        Response answer;
        // Relative texts are on the server ("/emby" added); empty: nothing plays.
        QString played;
    };
    const Case cases[] = {
        {"a direct stream",
         Response::json(
             playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/Videos/m1/a.mkv?api_key=t0k"}])")),
         "/Videos/m1/a.mkv?api_key=t0k"},
        {"an https origin wins over an earlier direct stream",
         Response::json(playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/Videos/m1/a.mkv"},
                                               {"Id": "s2", "Path": "https://cdn.example/film.mkv"}])")),
         "https://cdn.example/film.mkv"},
        {"an http origin",
         Response::json(playbackAnswer(R"([{"Id": "s1", "Path": "http://nas.example/film.mkv"}])")),
         "http://nas.example/film.mkv"},
        {"a later direct stream plays when the first source is only a file",
         Response::json(playbackAnswer(
             R"([{"Id": "s1", "Path": "/mnt/films/film.mkv", "SupportsDirectPlay": false, "SupportsDirectStream": false},
                 {"Id": "s2", "DirectStreamUrl": "/Videos/m1/b.mkv"}])")),
         "/Videos/m1/b.mkv"},
        {"HTTP in capitals is no origin",
         Response::json(playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/Videos/m1/a.mkv"},
                                               {"Id": "s2", "Path": "HTTP://cdn.example/b.mkv"}])")),
         "/Videos/m1/a.mkv"},
        {"a source with neither is skipped",
         Response::json(playbackAnswer(R"([{"SupportsDirectPlay": false, "SupportsDirectStream": false},
                                {"Id": "s1", "DirectStreamUrl": "/Videos/m1/a.mkv"}])")),
         "/Videos/m1/a.mkv"},
        {"only sources with neither",
         Response::json(playbackAnswer(R"([{"SupportsDirectPlay": false, "SupportsDirectStream": false}])")),
         ""},
        {"no source list", Response::json(R"({"PlaySessionId": "ps-1"})"), ""},
        {"an empty source list", Response::json(playbackAnswer("[]")), ""},
        {"an answer that is no playback information", Response::json("not json"), ""},
        {"a server error", Response::make(500, "failed"), ""},
        {"a file path and nothing the server streams",
         Response::json(playbackAnswer(
             R"([{"Id": "s1", "Path": "file:///etc/passwd", "SupportsDirectPlay": false, "SupportsDirectStream": false}])")),
         ""},
        {"a path that only begins with http",
         Response::json(playbackAnswer(
             R"([{"Id": "s1", "Path": "httpx://cdn.example/a.mkv", "SupportsDirectPlay": false, "SupportsDirectStream": false}])")),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture fixture;
        fixture.server.on("POST", playbackPath, c.answer);
        fixture.launch(film());

        EXPECT_EQ(fixture.server.requestsTo(playbackPath).size(), 1);
        const QList<PlayerPageArgs> pages = fixture.navigator->playerPages();
        if (c.played.isEmpty()) {
            EXPECT_TRUE(pages.isEmpty());
            continue;
        }
        ASSERT_EQ(pages.size(), 1);
        const QString expected = c.played.startsWith('/') ? fixture.address() + "/emby" + c.played : c.played;
        EXPECT_EQ(pages[0].videoURL(), expected);
    }
}

TEST(PlayLauncher, TrackingDataAndResumePosition)
{
    auto callers = std::make_shared<const ORVXMediaPlaybackTrackingData>();
    struct Case
    {
        const char* name;
        QVariant ref;
        std::optional<double> stored;
        // "built", "caller's" or "none".
        QString source;
    };
    const Case cases[] = {
        {"no ref: the tracking data of the answer", {}, 42.5, "built"},
        {"the caller's tracking data", QVariant::fromValue(callers), std::nullopt, "caller's"},
        {"a ref that is no tracking data", QVariant(QStringLiteral("card")), 7.0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture fixture;
        fixture.server.on("POST", playbackPath,
                          Response::json(playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/v.mkv"}])")));
        if (c.stored)
            fixture.positions.savePosition("m1", *c.stored, 1000);
        log::CaptureSink sink;
        fixture.launch(film(), c.ref);

        const QList<PlayerPageArgs> pages = fixture.navigator->playerPages();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].startPosition(), c.stored);
        // The chosen URL is logged once, without its query.
        EXPECT_TRUE(sink.contains("url " + fixture.address() + "/emby/v.mkv"));
        const PlayerPageArgs::Source& source = pages[0].source();
        if (c.source == "none") {
            EXPECT_EQ(source, nullptr);
        } else if (c.source == "caller's") {
            EXPECT_EQ(source, callers);
        } else {
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->mediaId, "m1");
            ASSERT_TRUE(source->media.has_value());
            EXPECT_EQ(source->media->title, "A Film");
            ASSERT_NE(source->ref, nullptr);
            EXPECT_EQ(source->ref->sessionId, "ps-1");
        }
    }
}

TEST(PlayLauncher, TheStreamKeyNeverReachesTheLog)
{
    LaunchFixture fixture;
    fixture.server.on(
        "POST", playbackPath,
        Response::json(playbackAnswer(
            R"([{"Id": "s1", "Path": "https://viewer:secret@cdn.example/a.mkv?api_key=k3y"}])")));
    log::CaptureSink sink;
    fixture.launch(film());
    ASSERT_EQ(fixture.navigator->playerPages().size(), 1);
    EXPECT_TRUE(sink.contains("url https://cdn.example/a.mkv"));
    EXPECT_FALSE(sink.contains("k3y"));
    EXPECT_FALSE(sink.contains("secret"));
}

TEST(PlayLauncher, NothingToAskOrNowhereToGo)
{
    {
        SCOPED_TRACE("an item without id asks nothing");
        LaunchFixture fixture;
        fixture.helper.openVideo(film(std::nullopt));
        EXPECT_FALSE(fixture.helper.isLaunching(QString()));
        EXPECT_EQ(fixture.server.requestCount(), 0);
    }
    {
        SCOPED_TRACE("no facade does nothing");
        LaunchFixture fixture;
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        fixture.helper.openVideo(film());
        EXPECT_FALSE(fixture.helper.isLaunching("m1"));
        EXPECT_EQ(fixture.server.requestCount(), 0);
    }
    {
        SCOPED_TRACE("no navigator drops the launch");
        LaunchFixture fixture;
        fixture.server.on("POST", playbackPath,
                          Response::json(playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/v.mkv"}])")));
        setCurrentNavigator(nullptr);
        fixture.launch(film());
        fixture.helper.openVideoURL("http://cdn.example/a.mkv");
        EXPECT_EQ(fixture.server.requestsTo(playbackPath).size(), 1);
        EXPECT_TRUE(fixture.navigator->routes.isEmpty());
    }
}

TEST(PlayLauncher, ASecondLaunchWhileTheAnswerIsAwaitedIsIgnored)
{
    LaunchFixture fixture;
    HeldAnswer answer(Response::json(playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/v.mkv"}])")));
    fixture.server.on("POST", playbackPath, answer.handler());

    fixture.helper.openVideo(film());
    ASSERT_TRUE(fixture.server.waitForRequests(1));
    fixture.helper.openVideo(film());
    answer.release();
    ASSERT_TRUE(waitUntil([&] { return !fixture.helper.isLaunching("m1"); }, std::chrono::seconds(30)));
    EXPECT_EQ(fixture.server.requestsTo(playbackPath).size(), 1);
    EXPECT_EQ(fixture.navigator->playerPages().size(), 1);

    // Once answered, the item can be launched again.
    fixture.launch(film());
    EXPECT_EQ(fixture.navigator->playerPages().size(), 2);
}

// A launch whose play information never comes, its give-up on a clock the test moves (a real
// one may go off before a loaded machine lets the test see the request arrive), and the
// reasons the launcher gave for not playing.
struct StalledLaunch
{
    StalledLaunch()
    {
        fixture.server.on("POST", playbackPath, Response::stalled());
        fixture.helper.setPlaybackInfoTimer(clock.timer());
        QObject::connect(&fixture.helper, &MobileVideoPlayerHelper::launchFailed,
                         [this](const QString&, const QString& reason) { failures.append(reason); });
    }

    LaunchFixture fixture;
    ManualGiveUp clock;
    QStringList failures;
};

// The viewer gives a launch up (Back), or waits past the give-up: either way the request for
// the play information is aborted, the connection closes at once, and only the give-up says
// why nothing plays.
TEST(PlayLauncher, AWaitGivenUpAbortsTheRequest)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* name;
        bool back; // the viewer goes back; otherwise the launcher gives up on its own
    };
    for (const Case c : {Case{"Back, three times", true}, Case{"given up", false}}) {
        SCOPED_TRACE(c.name);
        StalledLaunch stalled;
        auto& [fixture, clock, failures] = stalled;
        for (int press = 1; press <= (c.back ? 3 : 1); ++press) {
            fixture.helper.openVideo(film());
            ASSERT_TRUE(waitUntil([&] {
                return fixture.server.requestsTo(playbackPath).size() == press &&
                       fixture.server.openConnections() == 1;
            }));
            ASSERT_TRUE(fixture.helper.isLaunching("m1"));
            if (c.back)
                fixture.helper.cancelLaunch("m1");
            else
                clock.advance(20s);
            // Within a second of Back; the give-up closes it as soon.
            EXPECT_TRUE(waitUntil([&] { return fixture.server.openConnections() == 0; }, c.back ? 1s : 5s))
                << "press " << press;
            EXPECT_TRUE(waitUntil([&] { return !fixture.helper.isLaunching("m1"); }));
        }
        EXPECT_EQ(fixture.server.requestsTo(playbackPath).size(), c.back ? 3 : 1);
        const QStringList told = c.back ? QStringList{}
                                        : QStringList{QCoreApplication::translate(
                                              "PlaybackFailureText", "The server did not answer in time.")};
        EXPECT_TRUE(waitUntil([&] { return failures == told; }, 2s)) << failures.join(" | ").toStdString();
        EXPECT_TRUE(fixture.navigator->playerPages().isEmpty());
    }
}

// Unless told otherwise, the launcher waits 20 s for the play information, on its own
// timer: not a moment less, and then it gives the request up and says why.
TEST(PlayLauncher, TheWaitForThePlayInformationLastsTwentySeconds)
{
    using namespace std::chrono_literals;
    StalledLaunch stalled;
    auto& [fixture, clock, failures] = stalled;

    fixture.helper.openVideo(film());
    // The request itself, not only its connection: a request given up while its connection is
    // still being made never goes out, and Qt keeps the connection it made for the next one.
    ASSERT_TRUE(waitUntil([&] {
        return fixture.server.requestsTo(playbackPath).size() == 1 && fixture.server.openConnections() == 1;
    }));
    ASSERT_EQ(clock.armed(), 1u);
    clock.advance(20s - 1ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fixture.helper.isLaunching("m1"));
    EXPECT_TRUE(failures.isEmpty());

    clock.advance(1ms);
    EXPECT_TRUE(waitUntil([&] { return !fixture.helper.isLaunching("m1"); }));
    EXPECT_EQ(failures, QStringList{QCoreApplication::translate("PlaybackFailureText",
                                                                "The server did not answer in time.")});
    EXPECT_TRUE(waitUntil([&] { return fixture.server.openConnections() == 0; }));
    EXPECT_TRUE(fixture.navigator->playerPages().isEmpty());
}

// A channel's name goes with its URL to the player page, whose bar shows it.
TEST(PlayLauncher, TheURLLauncherNamesWhatPlaysOnTheBar)
{
    LaunchFixture fixture;
    fixture.helper.openVideoURL("http://127.0.0.1:8/live/one.ts", {}, QStringLiteral("Channel One"));
    const QList<PlayerPageArgs> pages = fixture.navigator->playerPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].options().title, "Channel One");
    PlayerPage page;
    static_cast<QQmlParserStatus&>(page).classBegin();
    page.setRoute(QVariant::fromValue(pages[0]));
    EXPECT_EQ(page.viewModel()->mediaState()->title(), "Channel One");
}

TEST(PlayLauncher, HandsOffToAReadyPairedPeer)
{
    struct Case
    {
        const char* name;
        bool installed;
        bool ready;
        bool playNearby;
        bool handedOff;
    };
    const Case cases[] = {
        {"paired and ready", true, true, true, true},
        {"paired, not ready", true, false, true, false},
        {"no peer", false, false, true, false},
        {"setting off", true, true, false, false},
    };
    struct Url
    {
        QString url;
        QString sent;
    };
    const Url urls[] = {
        {"https://cdn.example/a.mkv?next=http://b.example/c.mkv",
         "orvanes://cdn.example/a.mkv?next=http://b.example/c.mkv"},
        {"http://cdn.example/a.mkv", "orvane://cdn.example/a.mkv"},
        {"rtsp://camera.example/live", "rtsp://camera.example/live"},
    };
    for (const Case& c : cases) {
        for (const Url& u : urls) {
            SCOPED_TRACE(std::string(c.name) + " " + u.url.toStdString());
            LaunchFixture fixture;
            fixture.settings.setPlayNearbyFirst(c.playNearby);
            fixture.peer->ready = c.ready;
            if (!c.installed)
                setPeerClient(nullptr);

            fixture.helper.openVideoURL(u.url);
            EXPECT_EQ(fixture.peer->sent, c.handedOff ? QStringList{u.sent} : QStringList());
            ASSERT_EQ(fixture.navigator->playerPages().size(), c.handedOff ? 0 : 1);
            if (!c.handedOff) {
                EXPECT_EQ(fixture.navigator->playerPages()[0].videoURL(), u.url);
            }

            // The media launcher asks the same question.
            fixture.navigator->routes.clear();
            fixture.peer->sent.clear();
            fixture.positions.savePosition("m1", 30, 1000);
            fixture.server.on("POST", playbackPath,
                              Response::json(playbackAnswer(
                                  ("[{\"Id\": \"s1\", \"Path\": \"" + u.url.toUtf8() + "\"}]").constData())));
            fixture.launch(film());
            if (!u.url.startsWith("http"))
                continue; // the server's own stream of the file plays instead
            EXPECT_EQ(fixture.peer->sent, c.handedOff ? QStringList{u.sent} : QStringList());
            ASSERT_EQ(fixture.navigator->playerPages().size(), c.handedOff ? 0 : 1);
            if (!c.handedOff) {
                EXPECT_EQ(fixture.navigator->playerPages()[0].startPosition(), 30);
            }
        }
    }
}

// The player's library is readied as soon as a play is asked for, while the server is still
// answering, and only for a play that will open the player here.
TEST(PlayLauncher, ThePlayerIsReadiedOnlyForAPlayThatOpensHere)
{
    struct Case
    {
        const char* name;
        std::function<void(LaunchFixture&)> ask;
        int warmUps;
    };
    const Case cases[] = {
        {"an item, before its answer", [](LaunchFixture& f) { f.helper.openVideo(film()); }, 1},
        {"an item asked twice while its answer is awaited",
         [](LaunchFixture& f) {
             f.helper.openVideo(film());
             f.helper.openVideo(film());
         },
         1},
        {"a network stream", [](LaunchFixture& f) { f.helper.openVideoURL("http://cdn.example/a.mkv"); }, 1},
        {"an item without id", [](LaunchFixture& f) { f.helper.openVideo(film(std::nullopt)); }, 0},
        {"a local file, refused", [](LaunchFixture& f) { f.helper.openVideoURL("file:///tmp/a.mkv"); }, 0},
        {"a stream handed to the paired peer",
         [](LaunchFixture& f) {
             f.settings.setPlayNearbyFirst(true);
             f.helper.openVideoURL("http://cdn.example/a.mkv");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture fixture;
        HeldAnswer answer(Response::json(playbackAnswer(R"([{"Id": "s1", "DirectStreamUrl": "/v.mkv"}])")));
        fixture.server.on("POST", playbackPath, answer.handler());
        int warmUps = 0;
        fixture.helper.setPlaybackWarmUp([&warmUps] { ++warmUps; });

        c.ask(fixture);
        EXPECT_EQ(warmUps, c.warmUps);
        answer.release();
        EXPECT_TRUE(waitUntil([&] { return !fixture.helper.isLaunching("m1"); }, std::chrono::seconds(30)));
        EXPECT_EQ(warmUps, c.warmUps);
    }
}

TEST(PlayLauncher, LaunchOptionsKeepCredentialsAndPeerURLsHere)
{
    struct Case
    {
        const char* name;
        PlayLaunchOptions options;
        bool handedOff;
    };
    const Case cases[] = {
        {"no options", {}, true},
        {"a drive's header", {{{"Authorization", "Basic ZGVtbzpzZWNyZXQ="}}, false}, false},
        {"from a peer", {{}, true}, false},
        {"both", {{{"Authorization", "Bearer t"}}, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture fixture;
        // A ready peer and the setting on: only a plain request goes to it.
        fixture.settings.setPlayNearbyFirst(true);
        log::CaptureSink sink;
        fixture.helper.openVideoURL("http://127.0.0.1:8/drive/a.mkv", c.options);
        EXPECT_EQ(fixture.peer->sent.size(), c.handedOff ? 1 : 0);
        const QList<PlayerPageArgs> pages = fixture.navigator->playerPages();
        ASSERT_EQ(pages.size(), c.handedOff ? 0 : 1);
        if (!c.handedOff) {
            EXPECT_EQ(pages[0].videoURL(), "http://127.0.0.1:8/drive/a.mkv");
            EXPECT_EQ(pages[0].options(), c.options);
        }
        for (const QString& value : c.options.headers)
            EXPECT_FALSE(sink.contains(value));
    }
}

TEST(PlayLauncher, TheURLLauncherPlaysOnlyNetworkStreams)
{
    auto tracking = std::make_shared<const ORVXMediaPlaybackTrackingData>();
    struct Case
    {
        const char* name;
        QString url;
        bool played;
    };
    const Case cases[] = {
        {"http", "http://cdn.example/a.mkv", true},
        {"rtsp", "rtsp://camera.example/live", true},
        {"udp listening on a port", "udp://@:1234", true},
        {"a file URL", "file:///etc/passwd", false},
        {"a bare path", "/etc/passwd", false},
        {"the engine's internal play URL", "orvane://play?source=x", false},
        {"a scheme that only begins with http", "httpx://cdn.example/a.mkv", false},
        {"an engine protocol", "lavfi://testsrc", false},
        {"a device", "v4l2:///dev/video0", false},
        {"a line break", "http://cdn.example/a.mkv\nfile:///etc/passwd", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture fixture;
        fixture.settings.setPlayNearbyFirst(true);
        log::CaptureSink sink;
        fixture.helper.openVideoURL(c.url, {}, "Title", QVariant::fromValue(tracking));
        // A refused URL is neither played nor handed off.
        EXPECT_EQ(fixture.peer->sent.size(), c.played ? 1 : 0);
        EXPECT_EQ(sink.contains("refused, not a network stream"), !c.played);

        fixture.settings.setPlayNearbyFirst(false);
        fixture.helper.openVideoURL(c.url, {}, "Title", QVariant::fromValue(tracking));
        const QList<PlayerPageArgs> pages = fixture.navigator->playerPages();
        ASSERT_EQ(pages.size(), c.played ? 1 : 0);
        if (c.played) {
            EXPECT_EQ(pages[0].videoURL(), c.url);
            EXPECT_EQ(pages[0].source(), tracking);
            EXPECT_EQ(pages[0].startPosition(), std::nullopt);
        }
    }

    LaunchFixture fixture;
    fixture.helper.openVideoURL("http://cdn.example/a.mkv", {}, {}, QVariant(42));
    ASSERT_EQ(fixture.navigator->playerPages().size(), 1);
    EXPECT_EQ(fixture.navigator->playerPages()[0].source(), nullptr);

    // A media-server item launched by its address (continue watching) resumes where the
    // server has it.
    ORVXMediaPlaybackTrackingData resumable;
    ORVXMediaModel media;
    media.id = QStringLiteral("m9");
    ORVXMediaUserData userData;
    userData.playbackPositionTicks = 53;
    media.userData = userData;
    resumable.mediaId = media.id;
    resumable.media = media;
    fixture.helper.openVideoURL("http://cdn.example/b.mkv", {}, {}, QVariant::fromValue(resumable));
    ASSERT_EQ(fixture.navigator->playerPages().size(), 2);
    EXPECT_EQ(fixture.navigator->playerPages()[1].startPosition(), std::optional(53.0));
}

TEST(PlayLauncher, PagesReachTheSharedLauncherFromQml)
{
    auto navigator = std::make_shared<RecordingNavigator>();
    setCurrentNavigator(navigator);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml\nimport Orvane.Player\nQtObject {\n"
        "  Component.onCompleted: MobileVideoPlayerHelper.openVideoURL(\"https://cdn.example/a.mkv\")\n"
        "}\n",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    ASSERT_EQ(navigator->playerPages().size(), 1);
    EXPECT_EQ(navigator->playerPages()[0].videoURL(), "https://cdn.example/a.mkv");
    const int type = qmlTypeId("Orvane.Player", 1, 0, "MobileVideoPlayerHelper");
    EXPECT_EQ(engine.singletonInstance<MobileVideoPlayerHelper*>(type), &MobileVideoPlayerHelper::shared());
    setCurrentNavigator(nullptr);
}

} // namespace
