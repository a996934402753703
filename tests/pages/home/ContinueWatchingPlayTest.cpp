// Playing a continue-watching item: the server's playback information, the stream chosen,
// the tracking record handed to the URL launcher, and the lines logged on the way.

#include "HomeStage.h"
#include "PlaybackFacade.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "pages/ContinueWatchingPlayback.h"
#include "shell/MediaItem.h"

using namespace orvane;
using namespace orvane::test;

namespace {

struct Launch
{
    QString url;
    QVariant player;
    QString title;
    QVariant ref;
};

ORVXEmbyMediaSource source(std::optional<QString> directStreamUrl, std::optional<QString> path)
{
    ORVXEmbyMediaSource made;
    made.directStreamUrl = std::move(directStreamUrl);
    made.path = std::move(path);
    return made;
}

ORVXEmbyPlaybackModel playbackOf(QList<ORVXEmbyMediaSource> sources)
{
    ORVXEmbyPlaybackModel playback;
    playback.sessionId = QStringLiteral("session-1");
    playback.mediaSources = std::move(sources);
    return playback;
}

class ContinueWatchingPlay : public ::testing::Test
{
protected:
    void SetUp() override { BeanContainer::shared().setBean<IApiCompat>(facade); }
    void TearDown() override { BeanContainer::shared().removeAllBeans<IApiCompat>(); }

    bool launchedOnce()
    {
        return waitUntil([&] { return launches.size() == 1; });
    }

    std::shared_ptr<PlaybackFacade> facade = std::make_shared<PlaybackFacade>();
    QList<Launch> launches;
    ContinueWatchingPlayback playback{
        [this](const QString& url, const QVariant& player, const QString& title, const QVariant& ref) {
            launches.append({url, player, title, ref});
        },
        [] { return QVariant(QStringLiteral("mpv")); }};
    ORVXMediaModel item = homeItem("ep7", QStringLiteral("Episode"));
};

TEST_F(ContinueWatchingPlay, TheStreamIsChosenByTheLaunchersRule)
{
    const QString direct = QStringLiteral("http://server/Videos/1/stream.mkv?Static=true");
    const QString origin = QStringLiteral("https://cdn.example/file.mkv");
    struct Case
    {
        const char* name;
        QList<ORVXEmbyMediaSource> sources;
        std::optional<QString> played;
    };
    const Case cases[] = {
        {"direct stream", {source(direct, QStringLiteral("/mnt/films/a.mkv"))}, direct},
        {"a later source at its http origin",
         {source(direct, std::nullopt), source(std::nullopt, origin)},
         origin},
        {"origin before direct", {source(std::nullopt, origin), source(direct, std::nullopt)}, origin},
        {"only a file path", {source(std::nullopt, QStringLiteral("/mnt/films/a.mkv"))}, std::nullopt},
        {"no sources", {}, std::nullopt},
        {"not a network stream", {source(QStringLiteral("file:///etc/passwd"), std::nullopt)}, std::nullopt},
    };
    for (const Case& c : cases) {
        launches.clear();
        facade->script = playbackOf(c.sources);
        playback.playMedia(item);
        if (c.played) {
            ASSERT_TRUE(launchedOnce()) << c.name;
            EXPECT_EQ(launches[0].url, *c.played) << c.name;
        } else {
            QCoreApplication::processEvents();
            waitUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_TRUE(launches.isEmpty()) << c.name;
        }
        EXPECT_FALSE(playback.isPending("ep7")) << c.name;
    }
}

TEST_F(ContinueWatchingPlay, TheLauncherGetsATrackingRecord)
{
    facade->script = playbackOf({source(QStringLiteral("http://server/stream.mkv"), std::nullopt)});
    playback.playMedia(item);
    ASSERT_TRUE(launchedOnce());

    EXPECT_EQ(facade->asked, QStringList{"ep7"});
    EXPECT_EQ(launches[0].player.toString(), "mpv");
    EXPECT_EQ(launches[0].title, "Title ep7");
    ASSERT_EQ(launches[0].ref.metaType(), QMetaType::fromType<ORVXMediaPlaybackTrackingData>());
    const auto tracking = launches[0].ref.value<ORVXMediaPlaybackTrackingData>();
    EXPECT_EQ(tracking.mediaId, "ep7");
    ASSERT_TRUE(tracking.media);
    EXPECT_EQ(tracking.media->title, "Title ep7");
    ASSERT_TRUE(tracking.ref);
    EXPECT_EQ(tracking.ref->sessionId, "session-1");
}

TEST_F(ContinueWatchingPlay, NothingHappensWithoutIdFacadeOrAnswer)
{
    log::CaptureSink lines;
    ORVXMediaModel noId = item;
    noId.id.reset();
    playback.playMedia(noId);
    EXPECT_TRUE(facade->asked.isEmpty());

    facade->script.emplace(std::nullopt);
    playback.playMedia(item);
    EXPECT_EQ(facade->asked, QStringList{"ep7"});

    BeanContainer::shared().removeAllBeans<IApiCompat>();
    playback.tap(MediaItem(item));
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_EQ(facade->asked.size(), 1);
    EXPECT_FALSE(playback.isPending("ep7"));
    // Without a server only the tap is logged, naming the item by id and title.
    ASSERT_EQ(lines.entries().size(), 1);
    EXPECT_TRUE(lines.entries()[0].contains(QStringLiteral("tap ep7 \"Title ep7\"")))
        << lines.entries()[0].toStdString();
}

TEST_F(ContinueWatchingPlay, ASecondPressWhileTheAnswerIsAwaitedIsIgnored)
{
    playback.tap(MediaItem(item));
    playback.tap(MediaItem(item));
    EXPECT_EQ(facade->asked, QStringList{"ep7"});
    ASSERT_EQ(facade->waiting(), 1);
    EXPECT_TRUE(playback.isPending("ep7"));

    facade->answer(playbackOf({source(QStringLiteral("http://server/stream.mkv"), std::nullopt)}));
    ASSERT_TRUE(launchedOnce());
    EXPECT_FALSE(playback.isPending("ep7"));
    // Once answered, the item can be played again.
    playback.tap(MediaItem(item));
    EXPECT_EQ(facade->asked.size(), 2);
}

TEST_F(ContinueWatchingPlay, LoggedAddressesCarryNoSecrets)
{
    log::CaptureSink lines;
    facade->script = playbackOf({source(
        QStringLiteral("http://viewer:secret@server/stream.mkv?api_key=k3y&Static=true"), std::nullopt)});
    playback.tap(MediaItem(item));
    ASSERT_TRUE(launchedOnce());

    // The launcher still gets the whole address.
    EXPECT_TRUE(launches[0].url.contains(QStringLiteral("api_key=k3y")));
    const QString all = lines.entries().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("url http://server/stream.mkv"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("k3y"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("secret"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Static"))) << all.toStdString();
}

TEST(ContinueWatchingRow, EnterOnACardWithoutAServerOnlyLogsTheTap)
{
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    HomeStage stage;
    stage.data.setResumeMedias(homeItems({"r1"}, stage.backdropUrl()));
    ASSERT_TRUE(waitUntil([&] { return stage.item("continueWatchingCard") != nullptr; }));
    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));

    log::CaptureSink lines;
    stage.key(Qt::Key_Return);
    EXPECT_EQ(lines.entries().size(), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("tap r1 \"Title r1\"")));
    EXPECT_TRUE(stage.navigator.routes.isEmpty());
}

} // namespace
