// The whole app signed in to the demo server, walked through its pages with the keyboard
// while a message handler keeps every warning Qt writes: the home page (left and come back
// to, so its pictures come from the caches), a film's and a series' pages, a library's grid,
// the player with its side panel, every tab and every settings page. No binding loop may be
// reported on the way: each one is a property computed again inside its own write, work done
// twice per frame and a value that may be the wrong one of the two.

#include "AppWindow.h"
#include "OrvaneApp.h"
#include "PageModules.h"
#include "PlayerWiring.h"
#include "RenderTestSupport.h"
#include "SharedInstanceRelease.h"
#include "SignedInApp.h"
#include "support/AwaitAnswer.h"
#include "support/DemoServerFixture.h"
#include "support/LanguageScope.h"
#include "support/ProcessFixture.h"
#include "support/QmlWarnings.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/ShownTexts.h"
#include "support/TestMedia.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include "core/registry/BeanContainer.h"
#include "drives/DriveManager.h"
#include "drives/WebDAV.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaUserData.h"
#include "model/SiteManager.h"
#include "player/INavigator.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerPage.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"
#include "server/ServerApiCompat.h"
#include "shell/HomePageData.h"
#include "shell/MediaItem.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/TabViewModel.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace std::chrono_literals;
using test::readProperty;
using test::waitUntil;

namespace {

constexpr auto walkServerTimeout = 120s;

class PageWalkTest : public testing::TestWithParam<QString>
{
protected:
    void signIn()
    {
        server = test::startDemoServer({.kind = GetParam(), .items = 40});
        test::signInToDemoServer(GetParam(), server->url());
    }

    void start()
    {
        app = std::make_unique<test::SignedInApp>();
        window = app->window->window();
        ASSERT_NE(window, nullptr);
        window->resize(1920, 1080);
        window->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));
        ASSERT_TRUE(waitUntil([&] { return homeLoaded(); }, walkServerTimeout));
        settle();
    }

    static bool homeLoaded()
    {
        const HomePageData* home = ViewStore::shared().homePageData();
        return home && !home->isLoading() && !home->resumeMedias().isEmpty();
    }

    // Time for the pictures and lists a page asks for to come and be drawn. The walk keeps a
    // hand's pace on the wall clock, not stretched with the load: what it checks, it waits for.
    static void settle() { QTest::qWait(1500); }

    QQuickItem* focused() const { return window->activeFocusItem(); }

    QQuickItem* focusedIn(const QString& name) const
    {
        QQuickItem* item = focused();
        while (item && item->objectName() != name)
            item = item->parentItem();
        return item;
    }

    MediaItem focusedItem() const
    {
        for (QQuickItem* item = focused(); item; item = item->parentItem()) {
            const QVariant value = readProperty(item, "item");
            if (value.canConvert<MediaItem>() && value.value<MediaItem>().isValid())
                return value.value<MediaItem>();
        }
        return {};
    }

    QString describeFocus() const
    {
        QStringList names;
        for (QQuickItem* item = focused(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty())
                names.append(item->objectName());
        }
        return names.join(" < ");
    }

    void key(Qt::Key key)
    {
        QTest::keyClick(window, key);
        // A frame between keys, as a hand gives.
        QTest::qWait(50);
    }

    bool walkTo(const QString& name, Qt::Key step, int most = 12)
    {
        for (int i = 0; i < most; ++i) {
            if (waitUntil([&] { return focusedIn(name) != nullptr; }, 2s))
                return true;
            key(step);
        }
        return false;
    }

    // Along the focused row to a card of that item type.
    bool walkToType(const QString& type, int most = 30)
    {
        for (int i = 0; i < most; ++i) {
            if (focusedItem().type() == type)
                return true;
            key(Qt::Key_Right);
        }
        return focusedItem().type() == type;
    }

    QQuickItem* rootPage() const
    {
        return test::findItem(window->contentItem(), QStringLiteral("mobileRootPage"));
    }

    // The page on top of the shown tab's stack once its transition ended.
    QQuickItem* top() const
    {
        QQuickItem* page = nullptr;
        waitUntil([&] {
            auto* stack = qvariant_cast<QQuickItem*>(readProperty(rootPage(), "currentStack"));
            page = stack ? qvariant_cast<QQuickItem*>(readProperty(stack, "currentItem")) : nullptr;
            return page && !readProperty(stack, "busy").toBool();
        });
        return page;
    }

    void grab(const QString& what)
    {
        test::grabScreen(*window, QStringLiteral("app-walk-%1-%2").arg(GetParam(), what));
    }

    // Enter on the focused card opens its page; Back returns to the card.
    void openAndLeave(const char* what)
    {
        QQuickItem* before = top();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return top() != before && focusedIn(QStringLiteral("playButton")); },
                              walkServerTimeout))
            << what << ": " << describeFocus().toStdString();
        settle();
        grab(QString::fromLatin1(what));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return top() == before; }, walkServerTimeout)) << what;
        settle();
    }

    void walkTheTabs()
    {
        focusTheTabBar();
        ASSERT_FALSE(HasFatalFailure());
        QStringList shown;
        for (const QVariant& row : RootTabs::shared().tabs(RootTabs::tv))
            shown.append(row.toMap().value(QStringLiteral("tab")).toString());
        for (const RootTabs::Row& row : RootTabs::rows()) {
            const QString name = roottab::rawValue(row.tab);
            if (!shown.contains(name))
                continue;
            TabViewModel::shared().tab()->setSelectedTabIndex(row.tab);
            ASSERT_TRUE(top()) << name.toStdString();
            settle();
            grab(QStringLiteral("tab-") + name);
        }
    }

    // The remote on the tab bar, as when the viewer changes tabs.
    void focusTheTabBar()
    {
        QMetaObject::invokeMethod(rootPage(), "focusTabBar");
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("tabBar")) != nullptr; }));
    }

    void walkTheSettings()
    {
        focusTheTabBar();
        ASSERT_FALSE(HasFatalFailure());
        TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::setting);
        ASSERT_TRUE(top());
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("categoryRow0"), Qt::Key_Down)) << describeFocus().toStdString();
        for (int category = 0; category < 8; ++category) {
            const QString row = QStringLiteral("categoryRow%1").arg(category);
            ASSERT_TRUE(waitUntil([&] { return focusedIn(row) != nullptr; }))
                << describeFocus().toStdString();
            QQuickItem* list = top();
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return top() != list; })) << row.toStdString();
            settle();
            key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return top() == list; })) << row.toStdString();
            key(Qt::Key_Down);
        }
    }

    // Enter on the focused card or row opens the player, which plays a little.
    void playFocused(QPointer<PlayerPage>& page)
    {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil(
            [&] {
                page = qobject_cast<PlayerPage*>(
                    test::findItem(window->contentItem(), QStringLiteral("playerPage")));
                return page && page->viewModel() && page->viewModel()->mediaPlaybackState()->progress() > 0.5;
            },
            walkServerTimeout));
    }

    // Enter on a card to resume plays it at once.
    void playWithTheSidePanel()
    {
        QPointer<PlayerPage> page;
        playFocused(page);
        ASSERT_FALSE(HasFatalFailure());
        for (const char* kind : {"track", "playlist"}) {
            ASSERT_TRUE(page) << "the item ended before its panels were seen";
            page->callbacks()->showPanel(QString::fromLatin1(kind));
            settle();
            grab(QStringLiteral("panel-") + QString::fromLatin1(kind));
            key(Qt::Key_Escape);
            ASSERT_TRUE(
                waitUntil([&] { return !page || !page->viewModel()->uiState()->showingSidePanel(); }));
        }
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil(
            [&] { return test::findItem(window->contentItem(), QStringLiteral("playerPage")) == nullptr; },
            walkServerTimeout));
        settle();
    }

    std::unique_ptr<test::ProcessFixture> server;
    std::unique_ptr<test::SignedInApp> app;
    QQuickWindow* window = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, PageWalkTest,
                         testing::Values(QStringLiteral("emby"), QStringLiteral("jellyfin")),
                         [](const auto& info) { return info.param.toStdString(); });

TEST_P(PageWalkTest, NoPageReportsABindingLoop)
{
    // A new run of the program: the app's shared instances read the profile the sign-in
    // writes when they are first used.
    test::inANewRun([this] {
        const test::QmlWarnings warnings;
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        start();
        ASSERT_FALSE(HasFatalFailure());
        grab(QStringLiteral("home"));

        // A film from what to resume, played with both panels shown.
        key(Qt::Key_Down);
        ASSERT_TRUE(walkTo(QStringLiteral("continueWatchingCard"), Qt::Key_Down))
            << describeFocus().toStdString();
        ASSERT_TRUE(walkToType(QStringLiteral("Movie"))) << describeFocus().toStdString();
        playWithTheSidePanel();
        ASSERT_FALSE(HasFatalFailure());

        // A library row's film and series, and the library's grid.
        ASSERT_TRUE(walkTo(QStringLiteral("sectionCard"), Qt::Key_Down)) << describeFocus().toStdString();
        openAndLeave("first-card");
        ASSERT_FALSE(HasFatalFailure());
        if (walkToType(QStringLiteral("Series"))) {
            openAndLeave("series");
            ASSERT_FALSE(HasFatalFailure());
        }
        key(Qt::Key_Up);
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("sectionHeaderButton")); }))
            << describeFocus().toStdString();
        QQuickItem* home = top();
        key(Qt::Key_Return);
        ASSERT_TRUE(walkTo(QStringLiteral("albumCard"), Qt::Key_Down)) << describeFocus().toStdString();
        settle();
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        settle();
        grab(QStringLiteral("album"));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return top() == home; }, walkServerTimeout));
        settle();

        walkTheTabs();
        ASSERT_FALSE(HasFatalFailure());
        walkTheSettings();
        ASSERT_FALSE(HasFatalFailure());
        // Home again, its pictures from the caches now.
        TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::home);
        settle();
        grab(QStringLiteral("home-again"));

        const QStringList loops = warnings.all().filter(QStringLiteral("Binding loop"));
        EXPECT_TRUE(loops.isEmpty()) << loops.size() << " binding loops:\n" << loops.join('\n').toStdString();
        app.reset();
        server.reset();
    });
}

// What plays is named in the viewer's language: on a Chinese screen a film left part-way offers
// its place in Chinese; a drive's file, played by keys from its tab, shows its name on the
// player's bar.
TEST_P(PageWalkTest, TheResumeOfferSpeaksChineseAndTheBarNamesADrivesFile)
{
    test::inANewRun([this] {
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        // A WebDAV share with one clip.
        QTemporaryDir share;
        const QString fileName = QStringLiteral("Harbour at dawn.mkv");
        ASSERT_TRUE(QFile::copy(TestMedia::longVideo(), share.filePath(fileName)));
        const auto webdav = test::startRcloneWebdav(share.path(), "demo", test::demoServerPassword());
        start();
        ASSERT_FALSE(HasFatalFailure());
        // The share added as the viewer's add-drive sheet adds it, to the app's own stores.
        auto drive = std::make_shared<WebDAV>(webdav->url().toString(), QStringLiteral("demo"),
                                              test::demoServerPassword());
        drive->remark = QStringLiteral("Demo clips");
        DriveManager::shared().add(drive);
        const test::LanguageScope chinese(UiLanguage::Language::Chinese);

        // A film left part-way, its page opened as its card opens it.
        const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
        ASSERT_NE(facade, nullptr);
        const auto resumed =
            test::awaitAnswer<QList<ORVXMediaModel>>([&](auto done) { facade->resume(done); });
        ASSERT_TRUE(resumed);
        std::optional<ORVXMediaModel> film;
        for (const ORVXMediaModel& item : *resumed) {
            if (!film && item.isMovie() && item.userData && item.userData->PlaybackPositionTicks() > 0)
                film = item;
        }
        ASSERT_TRUE(film) << "no film to resume";
        currentNavigator()->navigate(QVariant::fromValue(MediaItem(*film)));
        ASSERT_TRUE(walkTo(QStringLiteral("playButton"), Qt::Key_Down)) << describeFocus().toStdString();
        const qint64 seconds = film->userData->PlaybackPositionTicks();
        const QString clock =
            seconds >= 3600
                ? QStringLiteral("%1:%2:%3")
                      .arg(seconds / 3600)
                      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
        const QString label =
            QCoreApplication::translate("orvane::MediaPageState", "Resume from %1").arg(clock);
        EXPECT_TRUE(test::hasHan(label)) << label.toStdString();
        QQuickItem* shown = test::findItem(top(), QStringLiteral("playLabel"));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(waitUntil([&] { return readProperty(shown, "text").toString() == label; }))
            << readProperty(shown, "text").toString().toStdString();
        settle();
        grab(QStringLiteral("resume-offer-chinese"));
        key(Qt::Key_Escape);

        // The bar names what plays, started from the focused row.
        const auto barNames = [&](const QString& name, const QString& what) {
            QPointer<PlayerPage> page;
            playFocused(page);
            ASSERT_FALSE(HasFatalFailure()) << what.toStdString();
            if (!page->viewModel()->uiState()->controlsVisible())
                key(Qt::Key_Down);
            QQuickItem* title = test::findItem(page, QStringLiteral("barTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(waitUntil([&] { return title->isVisible(); }));
            EXPECT_EQ(readProperty(title, "text").toString(), name) << what.toStdString();
            grab(QStringLiteral("bar-") + what);
            key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil(
                [&] {
                    return test::findItem(window->contentItem(), QStringLiteral("playerPage")) == nullptr;
                },
                walkServerTimeout));
        };

        focusTheTabBar();
        ASSERT_FALSE(HasFatalFailure());
        TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::drive);
        ASSERT_TRUE(walkTo(QStringLiteral("fileRow"), Qt::Key_Down)) << describeFocus().toStdString();
        for (int i = 0; i < 10 && readProperty(focusedIn(QStringLiteral("fileRow")), "name") != fileName; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(readProperty(focusedIn(QStringLiteral("fileRow")), "name").toString(), fileName);
        barNames(fileName, QStringLiteral("drive-file"));
        ASSERT_FALSE(HasFatalFailure());

        app.reset();
        server.reset();
    });
}

} // namespace
