// The player's state driven by the real engines: libmpv (headless render view, no sound
// output) and libvlc, playing a Matroska clip from a local HTTP server.
#include "HeadlessRenderView.h"
#include "PlayerFixture.h"

#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "danmaku/DanmakuViewModel.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/VLCFrameSink.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/PlayerTrackingService.h"
#include "settings/OtherSettings.h"
#include "support/ClipServer.h"
#include "support/FixtureHttpServer.h"
#include "support/RestoredPreferences.h"
#include "support/StartTask.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>

using namespace orvane;
using test::FixtureHttpServer;
using test::waitUntil;

namespace {

// Generous for sanitizer builds; every wait ends as soon as its condition holds.
constexpr auto playTimeout = std::chrono::seconds(60);
constexpr double clipSeconds = 12;

// 12 s of picture with two audio tracks ("eng", "jpn") and one SubRip subtitle ("eng"):
// long enough for a periodic save. Made once into the test media folder.
QString twelveSecondClip()
{
    const QString path = test::TestMedia::directory() + "/player-12s-two-audio-one-subtitle-v1.mkv";
    if (QFile::exists(path))
        return path;
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    const QString subtitle = test::TestMedia::directory() + "/." + unique + ".srt";
    QFile srt(subtitle);
    if (!srt.open(QIODevice::WriteOnly) || srt.write("1\n00:00:00,500 --> 00:00:05,000\nFirst line.\n\n"
                                                     "2\n00:00:06,000 --> 00:00:11,000\nSecond line.\n") < 0)
        throw std::runtime_error("cannot write the subtitle file");
    srt.close();
    const QString temporary = test::TestMedia::directory() + "/." + unique + ".mkv";
    const QString seconds = QString::number(clipSeconds);
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable("ffmpeg"),
                 {"-nostdin",
                  "-loglevel",
                  "error",
                  "-y",
                  "-f",
                  "lavfi",
                  "-i",
                  "testsrc2=duration=" + seconds + ":size=160x90:rate=25",
                  "-f",
                  "lavfi",
                  "-i",
                  "sine=frequency=440:duration=" + seconds,
                  "-f",
                  "lavfi",
                  "-i",
                  "sine=frequency=660:duration=" + seconds,
                  "-i",
                  subtitle,
                  "-map",
                  "0:v",
                  "-map",
                  "1:a",
                  "-map",
                  "2:a",
                  "-map",
                  "3:s",
                  "-c:v",
                  "libx264",
                  "-preset",
                  "veryfast",
                  "-pix_fmt",
                  "yuv420p",
                  "-g",
                  "25",
                  "-c:a",
                  "aac",
                  "-c:s",
                  "srt",
                  "-metadata:s:a:0",
                  "language=eng",
                  "-metadata:s:a:1",
                  "language=jpn",
                  "-metadata:s:s:0",
                  "language=eng",
                  temporary});
    const bool made = ffmpeg.waitForFinished(120'000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
                      ffmpeg.exitCode() == 0;
    QFile::remove(subtitle);
    if (!made)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
    return path;
}

// One real engine and what it needs to draw, made and torn down the way that engine wants.
struct EngineUnderTest
{
    std::shared_ptr<ORVXVideoPlayer> engine;
    std::function<void()> tearDown;
};

EngineUnderTest makeMPV()
{
    auto view = std::make_shared<test::HeadlessRenderView>();
    auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    engine->setOption({{"ao", "null"}});
    return {engine, [engine, view] {
                engine->quit();
                EXPECT_TRUE(waitUntil([&] { return !engine->hasHandle(); }, playTimeout));
            }};
}

EngineUnderTest makeVLC()
{
    auto sink = std::make_shared<VLCFrameSink>();
    auto engine = ORVXVLCPlayerViewModel::initWithLayer(sink, {QStringLiteral("--aout=dummy")});
    return {engine, [engine, sink] { engine->stop(); }};
}

// A player page as far as this issue builds it: view model, delegate, tracking and a
// position store of its own, over one real engine.
struct Page : test::PlayerFixture, test::PositionStore
{
    std::shared_ptr<PlayerDelegate> delegate = std::make_shared<PlayerDelegate>(positions);
    std::shared_ptr<PlayerTrackingService> tracking = test::trackingFor("item-1");
    EngineUnderTest real;
    QStringList failures;

    explicit Page(EngineUnderTest made)
        : real(std::move(made))
    {
        viewModel->setPlayer(real.engine);
        delegate->setViewModel(viewModel);
        delegate->setTracking(tracking);
        delegate->setDanmakuViewModel(viewModel->danmakuViewModel());
        delegate->setFailureHandler([this](const QString& error) { failures.append(error); });
        real.engine->setDelegate(delegate);
    }

    ~Page() { real.tearDown(); }

    PlayerPlaybackState& playback() { return *viewModel->playbackState(); }
    PlayerMediaPlaybackState& mediaPlayback() { return *viewModel->mediaPlaybackState(); }
    PlayerMediaState& media() { return *viewModel->mediaState(); }
};

QStringList languages(const PlayerTrackList& tracks)
{
    QStringList list;
    for (const PlayerTrackModel& track : tracks) {
        if (track.ID != "no")
            list.append(track.lang);
    }
    return list;
}

class PlayerOnRealEngine : public testing::TestWithParam<EngineUnderTest (*)()>
{
protected:
    void SetUp() override { ASSERT_TRUE(server.serveFile("/clip.mkv", clip, "video/x-matroska")); }

    const QString clip = twelveSecondClip();
    FixtureHttpServer server;
};

TEST_P(PlayerOnRealEngine, EventsDriveThePlayerState)
{
    Page page(GetParam()());
    page.real.engine->loadVideo(server.url("/clip.mkv").toString());

    // Duration first, then the track lists it reloads.
    ASSERT_TRUE(
        waitUntil([&] { return page.mediaPlayback().duration() > 0 && !page.media().audios().isEmpty(); },
                  playTimeout));
    EXPECT_NEAR(page.mediaPlayback().duration(), clipSeconds, 0.5);
    ASSERT_TRUE(waitUntil([&] { return languages(page.media().audios()).size() == 2; }, playTimeout));
    EXPECT_EQ(languages(page.media().audios()), (QStringList{"eng", "jpn"}));
    ASSERT_TRUE(waitUntil([&] { return languages(page.media().subtitles()).size() == 1; }, playTimeout));
    EXPECT_EQ(languages(page.media().subtitles()), QStringList{"eng"});
    ASSERT_TRUE(waitUntil([&] { return !page.playback().isLoading(); }, playTimeout));

    // The engine's pause flag both ways, as the delegate reports it once the engine has told
    // a position (nothing is reported before).
    ASSERT_TRUE(waitUntil([&] { return page.mediaPlayback().progress() > 0; }, playTimeout));
    const std::unique_ptr<PlayerControlCallbacks> controls = page.viewModel->callbacks();
    controls->pause();
    ASSERT_TRUE(waitUntil([&] { return !page.playback().isPlaying(); }, playTimeout));
    EXPECT_TRUE(page.tracking->playbackData()->IsPaused);
    controls->resume();
    ASSERT_TRUE(waitUntil([&] { return page.playback().isPlaying(); }, playTimeout));
    EXPECT_FALSE(page.tracking->playbackData()->IsPaused);

    // Ten seconds of play save the position once.
    controls->setSpeed(2);
    ASSERT_TRUE(waitUntil([&] { return page.positions.getPosition("item-1").has_value(); }, playTimeout));
    EXPECT_GE(page.positions.getPosition("item-1")->position, 10);
    EXPECT_LE(page.positions.getPosition("item-1")->position, clipSeconds);
    EXPECT_GE(page.viewModel->danmakuViewModel()->currentTime(), 10.0f);
    EXPECT_TRUE(page.failures.isEmpty());
}

TEST_P(PlayerOnRealEngine, AMissingFileEndsTheLoadingState)
{
    Page page(GetParam()());
    ASSERT_TRUE(page.playback().isLoading());
    page.real.engine->loadVideo(server.url("/missing.mkv").toString());
    ASSERT_TRUE(waitUntil([&] { return !page.failures.isEmpty(); }, playTimeout));
    EXPECT_FALSE(page.playback().isLoading());
    EXPECT_FALSE(page.positions.getPosition("item-1").has_value());
}

// A live channel at its own rate: the engine plays its first picture long before it has
// data to go on with (libvlc fills ten seconds of cache first), and the player shows that it
// waits until the positions come. Then it plays as live: no end, so the bar shows no time
// left, however much of the stream the engine has read so far.
TEST_P(PlayerOnRealEngine, ALiveChannelWaitsVisiblyAndPlaysAsLive)
{
    Page page(GetParam()());
    // Each telling of the pause or the duration announces, an equal value too.
    int plays = 0;
    int durations = 0;
    QObject::connect(&page.playback(), &PlayerPlaybackState::isPlayingChanged, [&] { ++plays; });
    QObject::connect(&page.mediaPlayback(), &PlayerMediaPlaybackState::durationChanged, [&] { ++durations; });
    page.real.engine->loadVideo(test::ClipServer::shared().liveChannel());

    // A moment after the engine opened the stream (it told its duration or that it plays),
    // while no position has come, the player waits.
    ASSERT_TRUE(waitUntil([&] { return plays > 0 || durations > 0; }, playTimeout));
    waitUntil([&] { return page.mediaPlayback().progress() > 0; }, std::chrono::milliseconds(1500));
    if (page.mediaPlayback().progress() == 0)
        EXPECT_TRUE(page.playback().isLoading()) << "no position yet, and no sign of the wait";

    // Two seconds of positions: the player plays, and the duration stays unknown.
    ASSERT_TRUE(waitUntil([&] { return page.mediaPlayback().progress() > 0; }, playTimeout));
    const double first = page.mediaPlayback().progress();
    const int durationsAtFirst = durations;
    ASSERT_TRUE(waitUntil([&] { return page.mediaPlayback().progress() > first + 2; }, playTimeout));
    EXPECT_FALSE(page.playback().isLoading());
    EXPECT_EQ(page.mediaPlayback().duration(), 0);
    EXPECT_EQ(page.real.engine->duration(), 0);
    // The duration is told once, not with every piece read: each telling reloads the tracks.
    EXPECT_LE(durations - durationsAtFirst, 1);
    EXPECT_TRUE(page.failures.isEmpty());
}

// The comments of the playing episode enter the screen when playback reaches them, as libmpv
// reports the time through the delegate.
TEST(DanmakuOnRealEngine, CommentsEnterAtTheirMediaTimes)
{
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mkv", twelveSecondClip(), "video/x-matroska"));
    server.on("GET", "/api/v2/comment/1", test::HttpResponse{.body = R"({"count":3,"comments":[
                  {"cid":1,"p":"1.2,1,16777215,u","m":"one"},
                  {"cid":2,"p":"2.1,1,16777215,u","m":"two"},
                  {"cid":3,"p":"3.0,1,16777215,u","m":"three"}]})"});
    const test::RestoredPreferences preferences;
    OtherSettings::shared().setDanmakuBaseAddress(server.url().toString());

    Page page(makeMPV());
    DanmakuViewModel& danmaku = *page.viewModel->danmakuViewModel();
    ASSERT_TRUE(test::finish(danmaku.loadDanmaku(DanDanAnime{}, DanDanEpisode{1})));
    ASSERT_EQ(danmaku.comments().size(), 3);
    // The media time last reported when each comment entered.
    QMap<QString, float> enteredAt;
    QObject::connect(danmaku.activeItems(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             enteredAt.insert(danmaku.activeItems()->at(row).comment.content,
                                              danmaku.currentTime());
                     });

    page.real.engine->loadVideo(server.url("/clip.mkv").toString());
    ASSERT_TRUE(waitUntil([&] { return enteredAt.size() == 3; }, playTimeout));
    // A comment enters with the pass whose second holds it; the report that ran the pass
    // may have been overtaken by a newer one by then.
    for (const DanmakuComment& comment : danmaku.comments()) {
        SCOPED_TRACE(comment.content.toStdString());
        EXPECT_GT(enteredAt.value(comment.content), comment.time - 1.0f);
        EXPECT_LE(enteredAt.value(comment.content), comment.time + 0.5f);
    }
    EXPECT_TRUE(page.failures.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PlayerOnRealEngine, testing::Values(&makeMPV, &makeVLC),
                         [](const testing::TestParamInfo<EngineUnderTest (*)()>& info) {
                             return info.index == 0 ? "libmpv" : "libvlc";
                         });

} // namespace
