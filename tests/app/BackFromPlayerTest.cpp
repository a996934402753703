// The whole app signed in to the demo server, walked with the keyboard: after Back from the
// player the page shows the item that was playing, focused and in view, although the page
// reads its lists again once the server has taken the stop report.

#include "AppWindow.h"
#include "OrvaneApp.h"
#include "PageModules.h"
#include "PlayerWiring.h"
#include "RenderTestSupport.h"
#include "SharedInstanceRelease.h"
#include "SignedInApp.h"
#include "player/ManualGiveUp.h"
#include "support/AwaitAnswer.h"
#include "support/ClipServer.h"
#include "support/ClosedPort.h"
#include "support/DemoServerFixture.h"
#include "support/FixtureHttpServer.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include "core/registry/BeanContainer.h"
#include "model/IApiCompat.h"
#include "model/SiteManager.h"
#include "player/INavigator.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPage.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerViewModel.h"
#include "server/PlayerTrackingService.h"
#include "server/ServerApiCompat.h"
#include "shell/DeepLinkResolver.h"
#include "shell/HistoryPageData.h"
#include "shell/HomePageData.h"
#include "shell/MediaItem.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/SeasonPageArgs.h"
#include "shell/StarPageData.h"
#include "shell/TabViewModel.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace orvane;
using namespace std::chrono_literals;
using test::readProperty;
using test::waitUntil;

namespace {

constexpr auto serverTimeout = 120s;

class BackFromPlayerTest : public testing::TestWithParam<QString>
{
protected:
    // The app's shared instances (the preferences, the store, the site manager) read the
    // profile the sign-in program writes when they are first used. Each test runs in a new
    // run of the program, where that comes after its own sign-in even when the program runs
    // its tests in one process.
    template <class Steps>
    void signedIn(Steps steps)
    {
        test::inANewRun([&] {
            start();
            if (!HasFatalFailure())
                steps();
            // Where the remote went, key by key: what took it shows here.
            if (HasFailure())
                std::fprintf(stderr, "focus trail:\n%s\n", qPrintable(trail.join('\n')));
            app.reset();
            server.reset();
        });
    }

    void start()
    {
        server = test::startDemoServer({.kind = GetParam(), .items = 40});
        test::signInToDemoServer(GetParam(), server->url());
        if (HasFatalFailure())
            return;
        app = std::make_unique<test::SignedInApp>();
        window = app->window->window();
        ASSERT_NE(window, nullptr);
        window->resize(1920, 1080);
        // The app reads its lists again on each report; the test counts them to know when.
        QObject::connect(&MobileVideoPlayerHelper::shared(), &MobileVideoPlayerHelper::playbackReported,
                         window, [this] { ++stopReports; });
        clock.start();
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged, window, [this] {
            trail.append(QStringLiteral("%1 ms: %2").arg(clock.elapsed()).arg(describeFocus()));
        });
        window->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));
        ASSERT_TRUE(waitUntil([&] { return homeLoaded(); }, serverTimeout));
    }

    static bool homeLoaded()
    {
        const HomePageData* home = ViewStore::shared().homePageData();
        return home && !home->isLoading() && !home->resumeMedias().isEmpty();
    }

    // The server has taken the play's stop report, and the lists the app reads again on it have
    // all come: the reload starts as the report is told, one list after another.
    bool reloadedAfterTheStop() const
    {
        const ViewStore& store = ViewStore::shared();
        return stopReports > 0 && homeLoaded() && !store.starPageData()->isLoading() &&
               !store.historyPageData()->isLoading();
    }

    QQuickItem* focused() const { return window->activeFocusItem(); }

    // The record of the card holding the remote, or of the card the focused item is in.
    MediaItem focusedItem() const
    {
        for (QQuickItem* item = focused(); item; item = item->parentItem()) {
            const QVariant value = readProperty(item, "item");
            if (value.canConvert<MediaItem>() && value.value<MediaItem>().isValid())
                return value.value<MediaItem>();
        }
        return {};
    }
    QString focusedId() const { return focusedItem().isValid() ? focusedItem().id() : QString(); }

    // The focused item lies in the window, inside the stage's overscan-free area.
    bool focusInView() const
    {
        QQuickItem* item = focused();
        if (!item)
            return false;
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return area.top() >= 0 && area.bottom() <= window->height() && area.left() >= 0 &&
               area.right() <= window->width();
    }

    QString describeFocus() const
    {
        QStringList names;
        for (QQuickItem* item = focused(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty())
                names.append(item->objectName());
        }
        QString area;
        if (QQuickItem* item = focused()) {
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            area = QStringLiteral(" at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        return names.join(" < ") + " id " + focusedId() + area;
    }

    void key(Qt::Key key)
    {
        trail.append(QStringLiteral("%1 ms: key %2").arg(clock.elapsed()).arg(key, 0, 16));
        QTest::keyClick(window, key);
    }

    // The focused item, or the item of that name it lies in.
    QQuickItem* focusedIn(const QString& name) const
    {
        QQuickItem* item = focused();
        while (item && item->objectName() != name)
            item = item->parentItem();
        return item;
    }

    // Until the remote is on an item of that name (or inside one).
    bool walkTo(const QString& name, Qt::Key step, int most = 12)
    {
        for (int i = 0; i < most; ++i) {
            if (waitUntil([&] { return focusedIn(name) != nullptr; }, 2s))
                return true;
            key(step);
        }
        return false;
    }

    QQuickItem* player() const { return test::findItem(window->contentItem(), QStringLiteral("playerPage")); }

    // Enter on the focused item opens the player; it plays a little, then Back closes it.
    void playAndGoBack()
    {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return player() != nullptr; }, serverTimeout))
            << describeFocus().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                QQuickItem* page = player();
                return page && readProperty(page, "viewModel").value<QObject*>() &&
                       QQmlProperty::read(page, "viewModel.mediaPlaybackState.progress").toDouble() > 0.5;
            },
            serverTimeout));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return player() == nullptr; }, serverTimeout));
    }

    // The page read its lists again after the stop report, and the remote is back on `id`.
    void expectFocusBackOn(const QString& id, const char* grab)
    {
        EXPECT_TRUE(waitUntil([&] { return focusedId() == id && focusInView(); }, serverTimeout))
            << describeFocus().toStdString() << " instead of " << id.toStdString();
        // Once the reload the stop report starts has come and gone, it is still there.
        EXPECT_TRUE(waitUntil([&] { return reloadedAfterTheStop() && focusedId() == id && focusInView(); },
                              serverTimeout))
            << describeFocus().toStdString() << " instead of " << id.toStdString() << ", " << stopReports
            << " stop reports";
        test::grabScreen(*window, QStringLiteral("app-back-from-player-%1-%2").arg(GetParam(), grab));
    }

    // A season of the demo library with two episodes or more, as the server lists it.
    struct Season
    {
        ORVXMediaModel season;
        QList<ORVXMediaModel> episodes;
    };
    static void findSeason(Season& found)
    {
        const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
        ASSERT_NE(facade, nullptr);
        const auto all = test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
            facade->allMedias({{"type", "Episode"}}, [done](QList<ORVXMediaModel> listed) { done(listed); });
        });
        ASSERT_TRUE(all && !all->isEmpty());
        const ORVXMediaModel any = all->first();
        const auto episodes = test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
            facade->episodes(any.seriesId.value_or(QString()), any.seasonId.value_or(QString()), done);
        });
        const auto seasons = test::awaitAnswer<QList<ORVXMediaModel>>(
            [&](auto done) { facade->seasons(any.seriesId.value_or(QString()), done); });
        ASSERT_TRUE(episodes && episodes->size() >= 2 && seasons);
        for (const ORVXMediaModel& candidate : *seasons) {
            if (candidate.id == any.seasonId)
                found = {candidate, *episodes};
        }
        ASSERT_TRUE(found.season.id);
    }

    // The season page's rows are cards of `media`; the list's current one is the focused one.
    QQuickItem* currentEpisodeRow() const
    {
        QQuickItem* list = focusedIn(QStringLiteral("episodeList"));
        return list ? readProperty(list, "currentItem").value<QQuickItem*>() : nullptr;
    }
    QString focusedEpisode() const
    {
        QQuickItem* current = currentEpisodeRow();
        const QVariant media = current ? readProperty(current, "media") : QVariant();
        return media.canConvert<MediaItem>() ? media.value<MediaItem>().id() : QString();
    }
    bool episodeInView() const
    {
        QQuickItem* current = currentEpisodeRow();
        QQuickItem* list = focusedIn(QStringLiteral("episodeList"));
        if (!current || !list)
            return false;
        const QRectF area = current->mapRectToScene(QRectF(0, 0, current->width(), current->height()));
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        return shown.contains(area);
    }

    // The season page, as the detail page's season card opens it, with the remote on `chosen`.
    void openSeasonOn(const Season& season, const QString& chosen)
    {
        currentNavigator()->navigate(QVariant::fromValue(SeasonPageArgs(season.season, season.episodes)));
        ASSERT_TRUE(walkTo(QStringLiteral("episodeList"), Qt::Key_Down)) << describeFocus().toStdString();
        for (int i = 0; i < season.episodes.size() && focusedEpisode() != chosen; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(focusedEpisode(), chosen) << describeFocus().toStdString();
    }

    // Enter on the focused item opens the player, which plays a little.
    void playFocused(PlayerPage*& page)
    {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<PlayerPage*>(player())) != nullptr; },
                              serverTimeout));
        PlayerMediaPlaybackState& playback = *page->viewModel()->mediaPlaybackState();
        ASSERT_TRUE(
            waitUntil([&] { return playback.progress() > 0.5 && playback.duration() > 5; }, serverTimeout));
    }

    // The season page with the remote on `chosen`, then Enter: the player plays it a little.
    void playOnTheSeasonPage(const Season& season, const QString& chosen, PlayerPage*& page)
    {
        openSeasonOn(season, chosen);
        ASSERT_FALSE(HasFatalFailure());
        playFocused(page);
    }

    // Plays the episode to its end; the next episode's card is left counting.
    static void playToTheEnd(PlayerPage& page, QQuickItem*& card)
    {
        PlayerMediaPlaybackState& playback = *page.viewModel()->mediaPlaybackState();
        page.callbacks()->seek(playback.duration() - 3);
        card = test::findItem(&page, QStringLiteral("nextEpisodeCard"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }, serverTimeout));
    }
    // The card's countdown ends at its next tick.
    static void takeTheNextEpisode(QQuickItem& card)
    {
        card.setProperty("countdownSeconds", 1);
        card.setProperty("remaining", 1);
    }

    // A season's last but one episode, chosen on the season page, played to its end: the next
    // episode's card (`card`, for `next`) counts down in `page`.
    void playASeasonToItsLastEpisode(PlayerPage*& page, QQuickItem*& card, QString& next)
    {
        Season season;
        findSeason(season);
        ASSERT_FALSE(HasFatalFailure());
        next = *season.episodes.last().id;
        playOnTheSeasonPage(season, *season.episodes.at(season.episodes.size() - 2).id, page);
        ASSERT_FALSE(HasFatalFailure());
        playToTheEnd(*page, card);
    }

    // The item the player page plays, or is told to play.
    static QString playerItem(PlayerPage& page)
    {
        const std::optional<ORVXMediaModel>& media = page.viewModel()->mediaState()->media();
        return media ? media->id.value_or(QString()) : QString();
    }
    // The page plays `next` (never watched, so from its start) a little: the positions are its
    // own, not the last ones of the episode before, which hold until its file is open.
    static bool playsAWhile(PlayerPage& page, const QString& next)
    {
        const double progress = page.viewModel()->mediaPlaybackState()->progress();
        return playerItem(page) == next && page.controller()->delegate()->playbackConfirmed() &&
               progress > 2 && progress < 20;
    }

    // The next episode's card taken, the next episode played a little, then Back.
    void playTheNextAWhileAndGoBack(PlayerPage& page, QQuickItem& card, const QString& next)
    {
        takeTheNextEpisode(card);
        ASSERT_TRUE(waitUntil([&] { return playsAWhile(page, next); }, serverTimeout));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return player() == nullptr; }, serverTimeout));
    }

    // After an episode that could not start: its card says why, Back leaves the player, and
    // the season page has the remote on that episode.
    void expectTheCardThenBackOn(PlayerPage& page, const QString& next, const QString& sentence,
                                 const char* grab)
    {
        QQuickItem* card = test::findItem(&page, QStringLiteral("failureCard"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }, serverTimeout));
        EXPECT_EQ(readProperty(test::findItem(card, QStringLiteral("failureReason")), "text").toString(),
                  sentence);
        EXPECT_FALSE(page.viewModel()->playbackState()->isLoading());
        EXPECT_TRUE(focusedIn(QStringLiteral("failureBack"))) << describeFocus().toStdString();
        test::grabScreen(*window, QStringLiteral("app-back-from-player-%1-%2").arg(GetParam(), grab));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return player() == nullptr; }, serverTimeout));
        EXPECT_TRUE(waitUntil([&] { return focusedEpisode() == next && episodeInView(); }, serverTimeout))
            << describeFocus().toStdString() << " on " << focusedEpisode().toStdString() << " instead of "
            << next.toStdString();
    }

    // The play reports the server has taken, by play session, in the order it took them.
    QMap<QString, QStringList> reportsBySession() const
    {
        static const QRegularExpression line(QStringLiteral(R"(^report (\S+)\s+at .*, session (\S*)$)"));
        QMap<QString, QStringList> sessions;
        for (const QString& text : QString::fromUtf8(server->output()).split('\n')) {
            const QRegularExpressionMatch match = line.match(text.trimmed());
            if (match.hasMatch())
                sessions[match.captured(2)].append(match.captured(1));
        }
        return sessions;
    }
    // Every play the server heard start it has heard stop once, and nothing of it after.
    bool everyStartHasItsStop() const
    {
        const QMap<QString, QStringList> sessions = reportsBySession();
        return std::all_of(sessions.cbegin(), sessions.cend(), [](const QStringList& reports) {
            return reports.count(QStringLiteral("Start")) == 1 &&
                   reports.count(QStringLiteral("Stopped")) == 1 &&
                   reports.first() == QLatin1String("Start") && reports.last() == QLatin1String("Stopped");
        });
    }
    // The remote leaves the stack of pages for what holds it (the player on top loses it), so
    // `back` goes past the pages to the app's own handler.
    void backPastThePages(Qt::Key back)
    {
        QQuickItem* stack = player();
        while (stack && !QString::fromLatin1(stack->metaObject()->className()).startsWith("TabStack"))
            stack = stack->parentItem();
        ASSERT_NE(stack, nullptr);
        stack->setFocus(false);
        const auto inside = [](QQuickItem* item, QQuickItem* outer) {
            while (item && item != outer)
                item = item->parentItem();
            return item != nullptr;
        };
        QQuickItem* stage = test::findItem(window->contentItem(), QStringLiteral("rootPage"));
        ASSERT_TRUE(focused() && !inside(focused(), stack) && inside(focused(), stage))
            << describeFocus().toStdString();
        key(back);
    }

    // What the server has printed since `from` bytes of its output.
    QString serverSaidSince(qsizetype from) const { return QString::fromUtf8(server->output().mid(from)); }

    // A facade of the signed-in kind at `address` takes the place of the site's own: what the
    // app asks from now on goes there.
    void useServerAt(const QString& address)
    {
        const std::shared_ptr<IApiCompat> site = BeanContainer::shared().getBean<IApiCompat>();
        const auto* compat = dynamic_cast<const ServerApiCompat*>(site.get());
        ASSERT_NE(compat, nullptr);
        const ServerApiContext& context = compat->context();
        replacement = makeServerApiCompat(
            GetParam() == u"emby" ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin,
            {{"url", address}, {"uid", context.userId()}, {"token", context.token.value_or(QString())}});
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        BeanContainer::shared().setBean<IApiCompat>(replacement);
    }

    std::unique_ptr<test::ProcessFixture> server;
    std::unique_ptr<test::SignedInApp> app;
    std::shared_ptr<IApiCompat> replacement;
    QQuickWindow* window = nullptr;
    QElapsedTimer clock;
    QStringList trail;
    int stopReports = 0;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, BackFromPlayerTest,
                         testing::Values(QStringLiteral("emby"), QStringLiteral("jellyfin")),
                         [](const auto& info) { return info.param.toStdString(); });

TEST_P(BackFromPlayerTest, ContinueWatchingKeepsThePlayedCard)
{
    signedIn([this] {
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("continueWatchingCard"), Qt::Key_Down))
            << describeFocus().toStdString();
        key(Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return !focusedId().isEmpty(); }));
        const QString played = focusedId();
        playAndGoBack();
        expectFocusBackOn(played, "continue-watching");
    });
}

TEST_P(BackFromPlayerTest, TheDetailPageKeepsItsPlayButton)
{
    signedIn([this] {
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("sectionCard"), Qt::Key_Down)) << describeFocus().toStdString();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playButton")); }, serverTimeout))
            << describeFocus().toStdString();
        playAndGoBack();
        EXPECT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playButton")) && focusInView(); },
                              serverTimeout))
            << describeFocus().toStdString();
        // Once the reload the stop report starts has come and gone, it is still there.
        EXPECT_TRUE(waitUntil(
            [&] {
                return reloadedAfterTheStop() && focusedIn(QStringLiteral("playButton")) && focusInView();
            },
            serverTimeout))
            << describeFocus().toStdString() << ", " << stopReports << " stop reports";
        test::grabScreen(*window, QStringLiteral("app-back-from-player-%1-detail").arg(GetParam()));
    });
}

TEST_P(BackFromPlayerTest, TheAlbumGridKeepsTheCardWhosePageWasPlayed)
{
    signedIn([this] {
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("sectionCard"), Qt::Key_Down)) << describeFocus().toStdString();
        key(Qt::Key_Up);
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("sectionHeaderButton")); }));
        key(Qt::Key_Return);
        ASSERT_TRUE(walkTo(QStringLiteral("albumCard"), Qt::Key_Down)) << describeFocus().toStdString();
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return !focusedId().isEmpty(); }));
        const QString opened = focusedId();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playButton")); }, serverTimeout))
            << describeFocus().toStdString();
        playAndGoBack();
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playButton")); }, serverTimeout))
            << describeFocus().toStdString();
        key(Qt::Key_Escape);
        expectFocusBackOn(opened, "album");
    });
}

// A film that plays to its end closes the player by itself: the page is back as after Back.
TEST_P(BackFromPlayerTest, AFilmPlayedToItsEndReturnsToItsCard)
{
    signedIn([this] {
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("continueWatchingCard"), Qt::Key_Down))
            << describeFocus().toStdString();
        for (int i = 0; i < 20 && focusedItem().type() != u"Movie"; ++i) {
            const QString before = focusedId();
            key(Qt::Key_Right);
            waitUntil([&] { return focusedId() != before; }, 2s);
        }
        ASSERT_EQ(focusedItem().type(), u"Movie") << describeFocus().toStdString();
        const QString played = focusedId();
        key(Qt::Key_Return);
        PlayerPage* page = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<PlayerPage*>(player())) != nullptr; },
                              serverTimeout));
        PlayerMediaPlaybackState& playback = *page->viewModel()->mediaPlaybackState();
        ASSERT_TRUE(
            waitUntil([&] { return playback.progress() > 0.5 && playback.duration() > 5; }, serverTimeout));
        page->callbacks()->seek(playback.duration() - 2);
        ASSERT_TRUE(waitUntil([&] { return player() == nullptr; }, serverTimeout));
        // Played to its end, the film leaves the list of what to resume once the page reads it
        // again: the remote stays in the row, on the card that took its place.
        EXPECT_TRUE(waitUntil(
            [&] {
                return reloadedAfterTheStop() && focusedIn(QStringLiteral("continueWatchingCard")) &&
                       focusInView() && focusedId() != played;
            },
            serverTimeout))
            << describeFocus().toStdString() << ", " << stopReports << " stop reports";
        EXPECT_NE(focusedId(), played);
        test::grabScreen(*window,
                         QStringLiteral("app-back-from-player-%1-played-to-the-end").arg(GetParam()));
    });
}

// A season watched through: the chosen episode ends, the next one plays in the same page, and
// Back puts the remote on the episode that played last, in view.
TEST_P(BackFromPlayerTest, BackAfterTheNextEpisodeFocusesIt)
{
    signedIn([this] {
        PlayerPage* page = nullptr;
        QQuickItem* card = nullptr;
        QString next;
        playASeasonToItsLastEpisode(page, card, next);
        ASSERT_FALSE(HasFatalFailure());

        playTheNextAWhileAndGoBack(*page, *card, next);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(waitUntil([&] { return focusedEpisode() == next && episodeInView(); }, serverTimeout))
            << describeFocus().toStdString() << " on " << focusedEpisode().toStdString() << " instead of "
            << next.toStdString();
        test::grabScreen(*window, QStringLiteral("app-back-from-player-%1-next-episode").arg(GetParam()));
    });
}

// The server stops (SIGSTOP) while an episode ends: the player shows its loading while it waits
// for the next episode's play information, gives up after its 20 s (on a clock the test moves)
// with the card saying why, and Back goes to the season page with the remote on the episode
// that could not start.
TEST_P(BackFromPlayerTest, TheNextEpisodeOfAStoppedServerSaysWhyAndBackFocusesIt)
{
    signedIn([this] {
        PlayerPage* page = nullptr;
        QQuickItem* card = nullptr;
        QString next;
        playASeasonToItsLastEpisode(page, card, next);
        ASSERT_FALSE(HasFatalFailure());

        test::ManualGiveUp clock;
        page->controller()->setPlaybackInfoTimer(clock.timer());
        ASSERT_EQ(::kill(pid_t(server->pid()), SIGSTOP), 0);
        const auto resume = qScopeGuard([&] { ::kill(pid_t(server->pid()), SIGCONT); });
        takeTheNextEpisode(*card);
        QQuickItem* loading = test::findItem(page, QStringLiteral("loadingView"));
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(
            waitUntil([&] { return playerItem(*page) == next && readProperty(loading, "active").toBool(); },
                      serverTimeout));
        EXPECT_TRUE(loading->isVisible());
        test::grabScreen(*window,
                         QStringLiteral("app-back-from-player-%1-next-episode-waits").arg(GetParam()));
        ASSERT_EQ(clock.armed(), 1u);
        QQuickItem* failure = test::findItem(page, QStringLiteral("failureCard"));
        ASSERT_NE(failure, nullptr);
        clock.advance(20s - 1ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(failure->isVisible()) << "the card came before the give-up";
        EXPECT_TRUE(readProperty(loading, "active").toBool());
        clock.advance(1ms);
        expectTheCardThenBackOn(
            *page, next,
            QCoreApplication::translate("PlaybackFailureText", "The server did not answer in time."),
            "next-episode-server-stopped");
    });
}

// Back at each moment around an episode's end ends the play there: the page goes, no play starts
// after it, and every play the server heard start it hears stop, after everything else of it.
TEST_P(BackFromPlayerTest, BackAroundAnEpisodesEndEndsThePlay)
{
    enum class Moment
    {
        beforeTheCard,
        duringTheCountdown,
        whileTheNextIsAsked,
        asTheNextStarts,
    };
    const struct
    {
        const char* name;
        Moment moment;
    } moments[] = {
        {"a few seconds before the end", Moment::beforeTheCard},
        {"while the next episode's card counts down", Moment::duringTheCountdown},
        {"while the next episode's play information is awaited", Moment::whileTheNextIsAsked},
        {"as the next episode starts", Moment::asTheNextStarts},
    };
    signedIn([&] {
        Season season;
        findSeason(season);
        ASSERT_FALSE(HasFatalFailure());
        const QString chosen = *season.episodes.at(season.episodes.size() - 2).id;
        const QString next = *season.episodes.last().id;
        for (const auto& m : moments) {
            SCOPED_TRACE(m.name);
            PlayerPage* page = nullptr;
            playOnTheSeasonPage(season, chosen, page);
            ASSERT_FALSE(HasFatalFailure());
            const QPointer<PlayerPage> shown(page);
            PlayerMediaPlaybackState& playback = *page->viewModel()->mediaPlaybackState();
            bool stopped = false;
            const auto resume = qScopeGuard([&] {
                if (stopped)
                    ::kill(pid_t(server->pid()), SIGCONT);
            });
            if (m.moment == Moment::beforeTheCard) {
                const double end = playback.duration();
                page->callbacks()->seek(end - 6);
                ASSERT_TRUE(waitUntil(
                    [&] { return playback.progress() > end - 5.5 && playback.progress() < end - 1; },
                    serverTimeout));
            } else {
                QQuickItem* card = nullptr;
                playToTheEnd(*page, card);
                ASSERT_FALSE(HasFatalFailure());
                if (m.moment == Moment::whileTheNextIsAsked) {
                    ASSERT_EQ(::kill(pid_t(server->pid()), SIGSTOP), 0);
                    stopped = true;
                }
                if (m.moment != Moment::duringTheCountdown)
                    takeTheNextEpisode(*card);
                if (m.moment == Moment::whileTheNextIsAsked) {
                    ASSERT_TRUE(waitUntil(
                        [&] {
                            return playerItem(*page) == next &&
                                   page->viewModel()->playbackState()->isLoading();
                        },
                        serverTimeout));
                } else if (m.moment == Moment::asTheNextStarts) {
                    // The engine has been handed the next episode's address.
                    ASSERT_TRUE(waitUntil(
                        [&] {
                            const auto tracking = page->controller()->tracking();
                            return tracking && tracking->playbackData() &&
                                   tracking->playbackData()->ItemId == next;
                        },
                        serverTimeout));
                }
            }
            const qsizetype backAt = server->output().size();
            key(Qt::Key_Escape);
            // With the key, not once the page has faded out: its play has ended, its engine quit.
            EXPECT_TRUE(shown.isNull() || shown->controller()->hasDisappeared());
            ASSERT_TRUE(waitUntil([&] { return shown.isNull() && player() == nullptr; }, serverTimeout));
            if (stopped) {
                ::kill(pid_t(server->pid()), SIGCONT);
                stopped = false;
            }
            EXPECT_TRUE(waitUntil([&] { return everyStartHasItsStop(); }, serverTimeout))
                << serverSaidSince(0).toStdString();
            if (m.moment == Moment::beforeTheCard || m.moment == Moment::duringTheCountdown)
                EXPECT_FALSE(serverSaidSince(backAt).contains(QStringLiteral("playback info")))
                    << serverSaidSince(backAt).toStdString();
        }
    });
}

// Back that the page does not take (the remote off the pages, so the app's own handler takes
// the key, or the route taken back by other code) still ends the play with the key, not after the fade.
TEST_P(BackFromPlayerTest, BackPastThePageEndsThePlayAtOnce)
{
    const struct
    {
        const char* name;
        std::function<void()> back;
    } ways[] = {
        {"Escape past the pages", [this] { backPastThePages(Qt::Key_Escape); }},
        {"the remote's Back past the pages", [this] { backPastThePages(Qt::Key_Back); }},
        {"the route taken back", [] { currentNavigator()->back(); }},
    };
    signedIn([&] {
        Season season;
        findSeason(season);
        ASSERT_FALSE(HasFatalFailure());
        const QString chosen = *season.episodes.first().id;
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            PlayerPage* page = nullptr;
            playOnTheSeasonPage(season, chosen, page);
            ASSERT_FALSE(HasFatalFailure());
            const QPointer<PlayerPage> shown(page);
            way.back();
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(shown.isNull() || shown->controller()->hasDisappeared());
            ASSERT_TRUE(waitUntil([&] { return shown.isNull() && player() == nullptr; }, serverTimeout));
            EXPECT_TRUE(waitUntil([&] { return everyStartHasItsStop(); }, serverTimeout))
                << serverSaidSince(0).toStdString();
            // The season page, under the player, is what Back went back to.
            EXPECT_TRUE(waitUntil([&] { return focusedEpisode() == chosen; }, serverTimeout))
                << describeFocus().toStdString();
            currentNavigator()->back();
        }
    });
}

// A link that arrives while an episode plays (handed over by a nearby peer, or `orvane <link>`
// from the desktop) takes the player's place: the episode's play ends at once as with Back,
// the server hears it stop, one page plays at most, and Back from what the link opened goes to
// the season page under the player, not into a play that went on unseen.
TEST_P(BackFromPlayerTest, ALinkDuringAPlayTakesThePlayersPlace)
{
    enum class Opens
    {
        player,
        detailPage,
    };
    signedIn([this] {
        Season season;
        findSeason(season);
        ASSERT_FALSE(HasFatalFailure());
        const QString chosen = *season.episodes.first().id;
        const QString clip = test::ClipServer::shared().multiTrackVideo();
        const QList<ORVXMediaModel>& recommended = ViewStore::shared().homePageData()->recommendationMedias();
        ASSERT_FALSE(recommended.isEmpty());
        const QString item = *recommended.first().id;
        const struct
        {
            const char* name;
            QString link;
            Opens opens;
        } links[] = {
            {"a play link", "orvane://play?type=url&url=" + QString::fromLatin1(clip.toUtf8().toBase64()),
             Opens::player},
            {"a web link", "orvane" + clip.mid(QStringLiteral("http").size()), Opens::player},
            {"an item's link", "orvane://route/media/" + QString::fromUtf8(QUrl::toPercentEncoding(item)),
             Opens::detailPage},
        };
        for (const auto& l : links) {
            SCOPED_TRACE(l.name);
            PlayerPage* page = nullptr;
            playOnTheSeasonPage(season, chosen, page);
            ASSERT_FALSE(HasFatalFailure());
            const QPointer<PlayerPage> covered(page);

            // As the desktop entry and the peer listener resolve a link.
            ASSERT_TRUE(DeepLinkResolver(DeepLinkResolver::sharedServices()).resolve(l.link));
            EXPECT_TRUE(covered.isNull() || covered->controller()->hasDisappeared());
            ASSERT_TRUE(waitUntil([&] { return covered.isNull(); }, serverTimeout));
            EXPECT_TRUE(waitUntil([&] { return everyStartHasItsStop(); }, serverTimeout))
                << serverSaidSince(0).toStdString();
            if (l.opens == Opens::player) {
                PlayerPage* shown = nullptr;
                ASSERT_TRUE(waitUntil(
                    [&] {
                        shown = qobject_cast<PlayerPage*>(player());
                        return shown && shown->viewModel()->mediaPlaybackState()->progress() > 0.5;
                    },
                    serverTimeout));
            } else {
                ASSERT_TRUE(waitUntil(
                    [&] {
                        QQuickItem* detail = focusedIn(QStringLiteral("mediaPage"));
                        const QVariant shown = detail ? readProperty(detail, "item") : QVariant();
                        return shown.canConvert<MediaItem>() && shown.value<MediaItem>().id() == item;
                    },
                    serverTimeout))
                    << describeFocus().toStdString();
            }
            const auto players = test::findItems(window->contentItem(), QStringLiteral("playerPage"));
            EXPECT_EQ(
                std::count_if(players.cbegin(), players.cend(),
                              [](QQuickItem* shown) {
                                  return !qobject_cast<PlayerPage*>(shown)->controller()->hasDisappeared();
                              }),
                l.opens == Opens::player ? 1 : 0);

            key(Qt::Key_Escape);
            EXPECT_TRUE(
                waitUntil([&] { return player() == nullptr && focusedEpisode() == chosen; }, serverTimeout))
                << describeFocus().toStdString();
            EXPECT_TRUE(everyStartHasItsStop()) << serverSaidSince(0).toStdString();
            currentNavigator()->back();
        }
    });
}

// The server answers 503 when the next episode is asked for: the card says so at once, and
// Back goes to the season page with the remote on that episode.
TEST_P(BackFromPlayerTest, TheNextEpisodeOfAFailingServerSaysWhyAndBackFocusesIt)
{
    signedIn([this] {
        PlayerPage* page = nullptr;
        QQuickItem* card = nullptr;
        QString next;
        playASeasonToItsLastEpisode(page, card, next);
        ASSERT_FALSE(HasFatalFailure());

        test::FixtureHttpServer failing;
        failing.setFallback([](const test::FixtureHttpServer::Request&) {
            return test::FixtureHttpServer::Response::make(503, "Service Unavailable");
        });
        useServerAt(failing.url().toString().chopped(1));
        ASSERT_FALSE(HasFatalFailure());
        takeTheNextEpisode(*card);
        expectTheCardThenBackOn(
            *page, next,
            QCoreApplication::translate("PlaybackFailureText", "The server answered with an error (HTTP %1).")
                .arg(503),
            "next-episode-server-503");
    });
}

// "Play now" against a server that never answers: Back gives the request up, and the server
// sees the connection closed within a second, each of three times. Against a server that is
// down, the card says why and the notice that the server is not reachable covers none of it.
TEST_P(BackFromPlayerTest, BackGivesUpThePlayRequestAndTheNoticeLeavesTheCardReadable)
{
    signedIn([this] {
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("sectionCard"), Qt::Key_Down)) << describeFocus().toStdString();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playButton")); }, serverTimeout))
            << describeFocus().toStdString();

        test::FixtureHttpServer silent;
        silent.setFallback([](const test::FixtureHttpServer::Request&) {
            return test::FixtureHttpServer::Response::stalled();
        });
        useServerAt(silent.url().toString().chopped(1));
        ASSERT_FALSE(HasFatalFailure());
        for (int press = 1; press <= 3; ++press) {
            key(Qt::Key_Return);
            ASSERT_TRUE(
                waitUntil([&] { return silent.requestCount() == press && silent.openConnections() == 1; },
                          serverTimeout))
                << press;
            key(Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([&] { return silent.openConnections() == 0; }, 1s)) << "press " << press;
            EXPECT_TRUE(focusedIn(QStringLiteral("playButton"))) << describeFocus().toStdString();
        }
        EXPECT_EQ(silent.requestCount(), 3);

        useServerAt(test::closedPortAddress());
        ASSERT_FALSE(HasFatalFailure());
        key(Qt::Key_Return);
        // The card of the page shown (the pages kept ready have theirs, hidden).
        QQuickItem* card = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                card = focusedIn(QStringLiteral("playFailureCard"));
                return card && card->isVisible();
            },
            serverTimeout));
        const auto sceneRect = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // The notice once it has slid in and shows in full.
        QQuickItem* notice = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            notice = test::findItem(window->contentItem(), QStringLiteral("hudPanel"));
            return notice && notice->isVisible() && notice->parentItem()->opacity() >= 1.0 &&
                   sceneRect(notice).bottom() <= window->height() - 60;
        }));
        const QRectF covered = sceneRect(notice);
        for (const char* text : {"failurePanel"}) {
            QQuickItem* item = test::findItem(card, QString::fromLatin1(text));
            ASSERT_NE(item, nullptr) << text;
            EXPECT_FALSE(sceneRect(item).intersects(covered))
                << text << " under the notice at y " << covered.y();
        }
        test::grabScreen(*window,
                         QStringLiteral("app-back-from-player-%1-refused-with-notice").arg(GetParam()));
        key(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !card->isVisible() && focusedIn(QStringLiteral("playButton")); }));
    });
}

// An episode chosen in History plays through into the next: Back puts the remote on the row of
// the episode that played last once History has read the server's list again, not on the row
// where the chosen one stood.
TEST_P(BackFromPlayerTest, HistoryFocusesTheEpisodeThatPlayedLast)
{
    signedIn([this] {
        const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
        ASSERT_NE(facade, nullptr);
        const auto history =
            test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) { facade->resume(done); });
        ASSERT_TRUE(history);
        // An episode of the history with a next one: a part-way play puts that one in the
        // history, whether or not it was watched before.
        QString chosen;
        QString next;
        for (const ORVXMediaModel& item : *history) {
            if (item.type.value_or(QString()) != QLatin1String("Episode") || !chosen.isEmpty())
                continue;
            const auto episodes = test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
                facade->episodes(item.seriesId.value_or(QString()), item.seasonId.value_or(QString()), done);
            });
            for (qsizetype i = 0; episodes && i + 1 < episodes->size(); ++i) {
                if (episodes->at(i).id == item.id) {
                    chosen = *item.id;
                    next = *episodes->at(i + 1).id;
                }
            }
        }
        ASSERT_FALSE(chosen.isEmpty()) << "no episode in the history has a next one";

        QMetaObject::invokeMethod(test::findItem(window->contentItem(), QStringLiteral("mobileRootPage")),
                                  "focusTabBar");
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("tabBar")) != nullptr; }));
        TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::history);
        ASSERT_TRUE(walkTo(QStringLiteral("historyRow"), Qt::Key_Down)) << describeFocus().toStdString();
        const auto focusedRow = [&] {
            QQuickItem* row = focusedIn(QStringLiteral("historyRow"));
            const QVariant media = row ? readProperty(row, "media") : QVariant();
            return media.canConvert<MediaItem>() ? media.value<MediaItem>().id() : QString();
        };
        for (int i = 0; i < history->size() && focusedRow() != chosen; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(focusedRow(), chosen) << describeFocus().toStdString();

        PlayerPage* page = nullptr;
        playFocused(page);
        ASSERT_FALSE(HasFatalFailure());
        QQuickItem* card = nullptr;
        playToTheEnd(*page, card);
        ASSERT_FALSE(HasFatalFailure());
        playTheNextAWhileAndGoBack(*page, *card, next);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(waitUntil([&] { return focusedRow() == next && focusInView(); }, serverTimeout))
            << describeFocus().toStdString() << " on " << focusedRow().toStdString() << " instead of "
            << next.toStdString();
        // Once History has read the list again after the next episode's stop report, still there.
        EXPECT_TRUE(waitUntil(
            [&] {
                return stopReports >= 2 && reloadedAfterTheStop() && focusedRow() == next && focusInView();
            },
            serverTimeout))
            << describeFocus().toStdString() << " on " << focusedRow().toStdString() << ", " << stopReports
            << " stop reports";
        test::grabScreen(*window, QStringLiteral("app-back-from-player-%1-history").arg(GetParam()));
    });
}

} // namespace
