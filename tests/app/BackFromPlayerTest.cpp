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
#include "support/AwaitAnswer.h"
#include "support/DemoServerFixture.h"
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
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPage.h"
#include "player/PlayerViewModel.h"
#include "server/ServerApiCompat.h"
#include "shell/HistoryPageData.h"
#include "shell/HomePageData.h"
#include "shell/MediaItem.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/SeasonPageArgs.h"
#include "shell/StarPageData.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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

    std::unique_ptr<test::ProcessFixture> server;
    std::unique_ptr<test::SignedInApp> app;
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
        const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
        ASSERT_NE(facade, nullptr);
        const auto all = test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
            facade->allMedias({{"type", "Episode"}}, [done](QList<ORVXMediaModel> found) { done(found); });
        });
        ASSERT_TRUE(all && !all->isEmpty());
        const ORVXMediaModel any = all->first();
        const auto episodes = test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) {
            facade->episodes(any.seriesId.value_or(QString()), any.seasonId.value_or(QString()), done);
        });
        const auto seasons = test::awaitAnswer<QList<ORVXMediaModel>>(
            [&](auto done) { facade->seasons(any.seriesId.value_or(QString()), done); });
        ASSERT_TRUE(episodes && episodes->size() >= 2 && seasons);
        std::optional<ORVXMediaModel> season;
        for (const ORVXMediaModel& candidate : *seasons) {
            if (candidate.id == any.seasonId)
                season = candidate;
        }
        ASSERT_TRUE(season);
        const QString chosen = *episodes->at(episodes->size() - 2).id;
        const QString next = *episodes->last().id;
        // The season page's rows are cards of `media`; the list's current one is the focused one.
        const auto focusedEpisode = [&]() -> QString {
            QQuickItem* list = focusedIn(QStringLiteral("episodeList"));
            QQuickItem* current = list ? readProperty(list, "currentItem").value<QQuickItem*>() : nullptr;
            const QVariant media = current ? readProperty(current, "media") : QVariant();
            return media.canConvert<MediaItem>() ? media.value<MediaItem>().id() : QString();
        };
        const auto episodeInView = [&] {
            QQuickItem* list = focusedIn(QStringLiteral("episodeList"));
            QQuickItem* current = list ? readProperty(list, "currentItem").value<QQuickItem*>() : nullptr;
            if (!current)
                return false;
            const QRectF area = current->mapRectToScene(QRectF(0, 0, current->width(), current->height()));
            const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
            return shown.contains(area);
        };

        // The season page, as the detail page's season card opens it.
        currentNavigator()->navigate(QVariant::fromValue(SeasonPageArgs(*season, *episodes)));
        ASSERT_TRUE(walkTo(QStringLiteral("episodeList"), Qt::Key_Down)) << describeFocus().toStdString();
        for (int i = 0; i < episodes->size() && focusedEpisode() != chosen; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(focusedEpisode(), chosen) << describeFocus().toStdString();

        key(Qt::Key_Return);
        PlayerPage* page = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<PlayerPage*>(player())) != nullptr; },
                              serverTimeout));
        PlayerViewModel& viewModel = *page->viewModel();
        PlayerMediaPlaybackState& playback = *viewModel.mediaPlaybackState();
        ASSERT_TRUE(
            waitUntil([&] { return playback.progress() > 0.5 && playback.duration() > 5; }, serverTimeout));
        page->callbacks()->seek(playback.duration() - 3);
        QQuickItem* card = test::findItem(page, QStringLiteral("nextEpisodeCard"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }, serverTimeout));
        card->setProperty("countdownSeconds", 1);
        card->setProperty("remaining", 1);
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::optional<ORVXMediaModel>& media = viewModel.mediaState()->media();
                return media && media->id == next && playback.progress() > 2;
            },
            serverTimeout));

        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return player() == nullptr; }, serverTimeout));
        EXPECT_TRUE(waitUntil([&] { return focusedEpisode() == next && episodeInView(); }, serverTimeout))
            << describeFocus().toStdString() << " on " << focusedEpisode().toStdString() << " instead of "
            << next.toStdString();
        test::grabScreen(*window, QStringLiteral("app-back-from-player-%1-next-episode").arg(GetParam()));
    });
}

} // namespace
