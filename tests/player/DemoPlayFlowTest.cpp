// What a viewer does with a play, end to end: the real launchers, the whole player page on the
// real libmpv engine (software view, no sound) and the real facades of both server kinds,
// against the demo server. The server's printed lines say what it received.
#include "PageWindow.h"

#include "RenderTestSupport.h"

#include "core/registry/BeanContainer.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaUserData.h"
#include "pages/MediaPageState.h"
#include "player/INavigator.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "server/ServerApiCompat.h"
#include "shell/MediaItem.h"
#include "support/AwaitAnswer.h"
#include "support/DemoServerFixture.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace orvane;
using namespace std::chrono_literals;
using test::awaitAnswer;
using test::waitUntil;

namespace {

constexpr auto flowTimeout = std::chrono::seconds(90);

// Opens each page the launchers push in a window of its own, as the router would.
class WindowOpener final : public INavigator
{
public:
    std::unique_ptr<test::PageWindow> shown;
    int opened = 0;

    void navigate(const QVariant& route) override
    {
        ASSERT_EQ(route.metaType(), QMetaType::fromType<PlayerPageArgs>());
        shown = std::make_unique<test::PageWindow>(*static_cast<const PlayerPageArgs*>(route.constData()));
        ++opened;
    }
    void back() override {}

    bool isOpen() const { return shown && !shown->page.isNull(); }
};

// One printed line of the server, read back.
struct Line
{
    QString text;
    QString session() const
    {
        return text.section(QStringLiteral("session "), -1).section(')', 0, 0).trimmed();
    }
    // The seconds of a report line ("report Start    at 53.0 s: ...").
    double seconds() const
    {
        static const QRegularExpression at(QStringLiteral(R"( at ([0-9.]+) s)"));
        return at.match(text).captured(1).toDouble();
    }
};

class DemoPlayFlowTest : public testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        test::storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
        test::useSilentAudioOutput();
        setCurrentNavigator(opener);
    }
    void TearDown() override
    {
        opener->shown.reset();
        setCurrentNavigator(nullptr);
        if (facade) {
            BeanContainer::shared().removeBean<IApiCompat>(facade.get());
            EXPECT_TRUE(waitUntil([&] { return facade.use_count() == 1; }));
        }
    }

    void startServer(bool failStreams = false)
    {
        server =
            test::startDemoServer({.kind = GetParam(), .items = 60, .seed = 3, .failStreams = failStreams});
        const QString address = server->url().toString().chopped(1);
        const auto type = GetParam() == "emby" ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin;
        const auto anonymous = makeServerApiCompat(type, {{"url", address}});
        const auto session = awaitAnswer<ORVXSiteModel>([&](auto done) {
            anonymous->login({{"username", "demo"}, {"password", test::demoServerPassword()}}, done);
        });
        ASSERT_TRUE(session && session->accessToken && session->user && session->user->id);
        facade = makeServerApiCompat(
            type, {{"url", address}, {"uid", *session->user->id}, {"token", *session->accessToken}});
        BeanContainer::shared().setBean<IApiCompat>(facade);
    }

    QList<ORVXMediaModel> resumeList()
    {
        return awaitAnswer<QList<ORVXMediaModel>>([&](auto done) { facade->resume(done); })
            .value_or(QList<ORVXMediaModel>());
    }

    // The first item of continue watching that has a place to resume from.
    ORVXMediaModel resumable()
    {
        for (const ORVXMediaModel& item : resumeList()) {
            if (item.userData && item.userData->PlaybackPositionTicks() > 0)
                return item;
        }
        ADD_FAILURE() << "no item to resume";
        return {};
    }

    // The server's lines since `mark` that start with `prefix` and name `id` (when given).
    QList<Line> lines(qsizetype mark, const QString& prefix, const QString& id = {}) const
    {
        QList<Line> found;
        const QString text = QString::fromUtf8(server->output().mid(mark));
        // The server writes an item's id in brackets; bare, "1013" is also found in a play
        // session's random hex.
        const QString bracketed = QLatin1Char('(') + id + QLatin1Char(')');
        for (const QString& line : text.split('\n')) {
            if (line.startsWith(prefix) && (id.isEmpty() || line.contains(bracketed)))
                found.append({line});
        }
        return found;
    }

    test::PageWindow& page() { return *opener->shown; }
    PlayerViewModel& viewModel() { return page().viewModel(); }

    // Plays `launch`'s item: one PlaybackInfo, every stream request and every report in one
    // session, and a start report at `expectedStart`. Leaves the page open and playing.
    void expectOneSession(qsizetype mark, const QString& id, double expectedStart)
    {
        ASSERT_TRUE(waitUntil([&] { return opener->isOpen(); }, flowTimeout));
        ASSERT_TRUE(waitUntil([&] { return !lines(mark, "report Start", id).isEmpty(); }, flowTimeout));
        const QList<Line> infos = lines(mark, "playback info:", id);
        ASSERT_EQ(infos.size(), 1);
        const QString session = infos.first().session();
        ASSERT_FALSE(session.isEmpty());
        const QList<Line> streams = lines(mark, "stream ");
        ASSERT_FALSE(streams.isEmpty());
        for (const Line& stream : streams)
            EXPECT_EQ(stream.session(), session) << stream.text.toStdString();
        const Line start = lines(mark, "report Start", id).first();
        EXPECT_EQ(start.session(), session);
        EXPECT_NEAR(start.seconds(), expectedStart, 1.5) << start.text.toStdString();
        // Played on a little, so that the place it leaves is past the start.
        ASSERT_TRUE(waitUntil(
            [&] { return viewModel().mediaPlaybackState()->progress() >= expectedStart + 2; }, flowTimeout));
    }

    // Leaves the page with the remote's Back; its stop report names the play's session.
    void closeAndExpectStop(qsizetype mark, const QString& id)
    {
        QTest::keyClick(&page().window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !opener->isOpen(); }));
        ASSERT_TRUE(waitUntil([&] { return !lines(mark, "report Stopped", id).isEmpty(); }, flowTimeout));
        EXPECT_EQ(lines(mark, "report Stopped", id).first().session(),
                  lines(mark, "playback info:", id).first().session());
        EXPECT_EQ(lines(mark, "report Start").size(), 1);
    }

    // A season of at least two episodes: the one before the last, and the last.
    std::pair<ORVXMediaModel, ORVXMediaModel> lastTwoEpisodes()
    {
        const auto episodes = awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
            facade->allMedias({{"type", "Episode"}}, [done](QList<ORVXMediaModel> all) { done(all); });
        });
        if (!episodes || episodes->isEmpty()) {
            ADD_FAILURE() << "no episodes";
            return {};
        }
        const ORVXMediaModel any = episodes->first();
        const auto season = awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
            facade->episodes(any.seriesId.value_or(QString()), any.seasonId.value_or(QString()), done);
        });
        if (!season || season->size() < 2) {
            ADD_FAILURE() << "no season of two episodes";
            return {};
        }
        return {season->at(season->size() - 2), season->last()};
    }

    // Plays `item` from 3 s before its end.
    void playToTheEnd(const ORVXMediaModel& item)
    {
        MobileVideoPlayerHelper::shared().openVideoAt(QVariant::fromValue(item), 0);
        ASSERT_TRUE(waitUntil([&] { return opener->isOpen(); }, flowTimeout));
        ASSERT_TRUE(waitUntil([&] { return viewModel().mediaPlaybackState()->duration() > 5; }, flowTimeout));
        page().page->callbacks()->seek(viewModel().mediaPlaybackState()->duration() - 3);
    }

    // `before` ends, the card's countdown runs out and `next` plays in the same page, from its
    // own place: position advancing, the controls showing it plays, a session of its own.
    // Back then reports its stop past where it started and names it as the item played last.
    void playIntoTheNextEpisode(const ORVXMediaModel& before, const ORVXMediaModel& next)
    {
        const qsizetype mark = server->output().size();
        const std::optional<double> stored = TVPlaybackPositionManager::shared().resumePosition(*next.id);
        const double expectedStart =
            stored ? *stored : double(next.userData ? next.userData->PlaybackPositionTicks() : 0);
        ASSERT_NO_FATAL_FAILURE(playToTheEnd(before));
        QQuickItem* card = page().item(QStringLiteral("nextEpisodeCard"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }, flowTimeout));
        card->setProperty("countdownSeconds", 1);
        card->setProperty("remaining", 1);
        ASSERT_TRUE(waitUntil([&] { return !lines(mark, "report Start", *next.id).isEmpty(); }, flowTimeout));
        const double start = lines(mark, "report Start", *next.id).first().seconds();
        EXPECT_NEAR(start, expectedStart, 1.5);
        EXPECT_NE(lines(mark, "playback info:", *next.id).first().session(),
                  lines(mark, "playback info:", *before.id).first().session());
        ASSERT_TRUE(
            waitUntil([&] { return viewModel().mediaPlaybackState()->progress() >= start + 2; }, flowTimeout))
            << "the next episode sits at " << viewModel().mediaPlaybackState()->progress();
        EXPECT_TRUE(viewModel().playbackState()->isPlaying());
        test::grabScreen(page().window, ("player-demo-next-episode-playing-" + GetParam()).toUtf8());

        QSignalSpy closed(&MobileVideoPlayerHelper::shared(), &MobileVideoPlayerHelper::playerClosed);
        QTest::keyClick(&page().window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !opener->isOpen(); }));
        ASSERT_EQ(closed.size(), 1);
        EXPECT_EQ(closed.first().first().toString(), *next.id);
        ASSERT_TRUE(
            waitUntil([&] { return !lines(mark, "report Stopped", *next.id).isEmpty(); }, flowTimeout));
        EXPECT_GE(lines(mark, "report Stopped", *next.id).first().seconds(), start + 1.5);
    }

    test::RestoredPreferences preferences;
    std::shared_ptr<WindowOpener> opener = std::make_shared<WindowOpener>();
    std::unique_ptr<test::ProcessFixture> server;
    std::shared_ptr<IApiCompat> facade;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, DemoPlayFlowTest,
                         testing::Values(QStringLiteral("emby"), QStringLiteral("jellyfin")),
                         [](const auto& info) { return info.param == "emby" ? "Emby" : "Jellyfin"; });

} // namespace

TEST_P(DemoPlayFlowTest, EachPressIsOnePlaySessionThatStartsWhereTheViewerChose)
{
    startServer();
    const ORVXMediaModel item = resumable();
    ASSERT_TRUE(item.id);
    const QString id = *item.id;
    const double resume = double(item.userData->PlaybackPositionTicks());

    SCOPED_TRACE("continue watching resumes");
    qsizetype mark = server->output().size();
    MobileVideoPlayerHelper::shared().openVideo(QVariant::fromValue(item));
    ASSERT_NO_FATAL_FAILURE(expectOneSession(mark, id, resume));
    ASSERT_NO_FATAL_FAILURE(closeAndExpectStop(mark, id));

    // The detail page offers both: resume where the server says, or from the beginning.
    MediaPageState detail;
    ORVXMediaModel stored = item;
    detail.setItem(MediaItem(stored));
    EXPECT_EQ(detail.resumeLabel(), QStringLiteral("Resume from %1:%2")
                                        .arg(qint64(resume) / 60)
                                        .arg(qint64(resume) % 60, 2, 10, QLatin1Char('0')));
    for (const bool fromStart : {false, true}) {
        SCOPED_TRACE(fromStart ? "detail page, from the beginning" : "detail page, resume");
        mark = server->output().size();
        detail.playFrom(fromStart ? 0 : detail.resumeSeconds());
        ASSERT_NO_FATAL_FAILURE(expectOneSession(mark, id, fromStart ? 0 : detail.resumeSeconds()));
        if (!fromStart)
            test::grabScreen(page().window, ("player-demo-resumed-" + GetParam()).toUtf8());
        ASSERT_NO_FATAL_FAILURE(closeAndExpectStop(mark, id));
    }
    // Closing the player brought the place the viewer left back to the detail page.
    EXPECT_TRUE(waitUntil([&] { return detail.resumeSeconds() >= 2 && detail.resumeSeconds() < 10; }));
}

TEST_P(DemoPlayFlowTest, AStreamThatFailsShowsTheCardAndKeepsTheResumePoint)
{
    startServer(/*failStreams=*/true);
    const ORVXMediaModel item = resumable();
    ASSERT_TRUE(item.id);
    const qint64 before = item.userData->PlaybackPositionTicks();
    const qsizetype mark = server->output().size();
    MobileVideoPlayerHelper::shared().openVideo(QVariant::fromValue(item));
    ASSERT_TRUE(waitUntil([&] { return opener->isOpen(); }, flowTimeout));
    QQuickItem* card = page().item(QStringLiteral("failureCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->isVisible() && !viewModel().playbackState()->isLoading(); },
                          flowTimeout));
    QQuickItem* back = page().item(QStringLiteral("failureBack"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(waitUntil([&] { return back->hasActiveFocus(); }));
    test::grabScreen(page().window, ("player-demo-failed-" + GetParam()).toUtf8());

    QTest::keyClick(&page().window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !opener->isOpen(); }));
    waitUntil([] { return false; }, 1s); // lets late reports arrive
    EXPECT_TRUE(lines(mark, "report").isEmpty());
    bool kept = false;
    for (const ORVXMediaModel& still : resumeList())
        kept = kept || (still.id == item.id && still.userData->PlaybackPositionTicks() == before);
    EXPECT_TRUE(kept) << "the item left continue watching or lost its place";
}

TEST_P(DemoPlayFlowTest, AnEpisodeThatEndsOffersTheNextOrReturns)
{
    startServer();
    const auto episodes = lastTwoEpisodes();
    const ORVXMediaModel before = episodes.first;
    const ORVXMediaModel last = episodes.second;
    ASSERT_TRUE(before.id && last.id);

    {
        SCOPED_TRACE("the next episode turned down");
        const qsizetype mark = server->output().size();
        ASSERT_NO_FATAL_FAILURE(playToTheEnd(before));
        QQuickItem* card = page().item(QStringLiteral("nextEpisodeCard"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }, flowTimeout));
        // Stopped at the end: the server counts it played.
        ASSERT_TRUE(
            waitUntil([&] { return !lines(mark, "report Stopped", *before.id).isEmpty(); }, flowTimeout));
        EXPECT_EQ(page().item(QStringLiteral("nextEpisodeTitle"))->property("text").toString(), last.title);
        EXPECT_TRUE(page().item(QStringLiteral("nextEpisodeCancel"))->hasActiveFocus());
        test::grabScreen(page().window, ("player-demo-next-episode-" + GetParam()).toUtf8());
        QTest::keyClick(&page().window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !opener->isOpen(); }));
    }
    {
        SCOPED_TRACE("the next episode taken");
        ASSERT_NO_FATAL_FAILURE(playIntoTheNextEpisode(before, last));
        EXPECT_EQ(opener->opened, 2);
    }

    // The last episode of the season ends the play and the page closes by itself.
    const qsizetype mark = server->output().size();
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(last));
    ASSERT_TRUE(waitUntil([&] { return !opener->isOpen(); }, flowTimeout));
    EXPECT_TRUE(waitUntil([&] { return !lines(mark, "report Stopped", *last.id).isEmpty(); }, flowTimeout));
}

// libvlc starts each file it is given; libmpv keeps the pause of a file played to its end.
TEST_P(DemoPlayFlowTest, TheNextEpisodePlaysOnEitherEngine)
{
    for (const VideoPlayerType engine : {VideoPlayerType::Vlc, VideoPlayerType::Mpv}) {
        SCOPED_TRACE(engine == VideoPlayerType::Vlc ? "libvlc" : "libmpv");
        test::storePlayerSettings(engine, PlayerRenderBackend::Metal);
        startServer();
        const auto episodes = lastTwoEpisodes();
        ASSERT_TRUE(episodes.first.id && episodes.second.id);
        ASSERT_NO_FATAL_FAILURE(playIntoTheNextEpisode(episodes.first, episodes.second));
        BeanContainer::shared().removeBean<IApiCompat>(facade.get());
        facade.reset();
    }
}

// The detail page follows what the player reported: the place a play stopped at, then, after
// a play to the end, the item watched and played from the beginning.
TEST_P(DemoPlayFlowTest, TheDetailPageOffersWhatThePlayerLeft)
{
    startServer();
    const auto films = awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
        facade->allMedias({{"type", "Movie"}}, [done](QList<ORVXMediaModel> all) { done(all); });
    });
    ASSERT_TRUE(films && !films->isEmpty());
    const ORVXMediaModel film = films->first();
    const QString id = *film.id;
    MediaPageState detail;
    detail.setItem(MediaItem(film));

    qsizetype mark = server->output().size();
    detail.playFrom(0);
    ASSERT_NO_FATAL_FAILURE(expectOneSession(mark, id, 0));
    ASSERT_NO_FATAL_FAILURE(closeAndExpectStop(mark, id));
    ASSERT_TRUE(waitUntil([&] { return detail.resumeSeconds() >= 2; }));
    const double left = detail.resumeSeconds();
    EXPECT_EQ(detail.resumeLabel(),
              QStringLiteral("Resume from 0:%1").arg(qint64(left), 2, 10, QLatin1Char('0')));
    EXPECT_GT(detail.playedFraction(), 0);

    mark = server->output().size();
    detail.playFrom(detail.resumeSeconds());
    ASSERT_TRUE(waitUntil([&] { return opener->isOpen(); }, flowTimeout));
    ASSERT_TRUE(waitUntil([&] { return !lines(mark, "report Start", id).isEmpty(); }, flowTimeout));
    EXPECT_NEAR(lines(mark, "report Start", id).first().seconds(), left, 1.5);
    ASSERT_TRUE(waitUntil([&] { return viewModel().mediaPlaybackState()->duration() > 5; }, flowTimeout));
    page().page->callbacks()->seek(viewModel().mediaPlaybackState()->duration() - 3);
    // A film has no next episode: its end closes the page.
    ASSERT_TRUE(waitUntil([&] { return !opener->isOpen(); }, flowTimeout));
    EXPECT_TRUE(waitUntil([&] { return detail.resumeSeconds() == 0; }, flowTimeout));
    EXPECT_EQ(detail.resumeLabel(), QString());
    EXPECT_EQ(detail.playLabel(), QStringLiteral("立即播放"));
    EXPECT_EQ(detail.playedFraction(), 0);
    ASSERT_TRUE(detail.record().userData);
    EXPECT_EQ(detail.record().userData->played, true);
}
