// The delegate's lifecycle mapping and the windows it opens on displays connected while the
// app runs, offscreen.
#include "shell/AppDelegate.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "engine/AppLifecycleAction.h"
#include "shell/ExternalScreenAction.h"
#include "shell/ExternalScreenHelper.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace orvane;
using namespace orvane::test;

namespace {

// Writes down the lifecycle operations it is sent.
class RecordingReceiver final : public AppLifecycleAction
{
public:
    // Keeps the order of the calls as well as their number, since the tests compare the whole
    // sequence.
    QStringList calls;
    void appDidBecomeActive() override { calls.append("active"); }
    void appWillResignActive() override { calls.append("resign"); }
    void appDidEnterBackground() override { calls.append("background"); }
    void appWillEnterForeground() override { calls.append("foreground"); }
};

// Implements only one operation, as an engine may.
class BackgroundOnly final : public AppLifecycleAction
{
public:
    // The three operations not overridden here keep the base class's bodies, so the base cannot
    // declare them pure without breaking this class.
    int backgrounds = 0;
    void appDidEnterBackground() override { ++backgrounds; }
};

// Writes down the displays it is told about.
class ScreenReceiver final : public ExternalScreenAction
{
public:
    // Stores the display's name and not its pointer, so the record stays readable whatever becomes
    // of the screen.
    QStringList calls;
    void willConnectExternalScreen(QScreen* screen) override { calls.append("connect " + screen->name()); }
    void didDisconnectExternalScreen(QScreen* screen) override
    {
        calls.append("disconnect " + screen->name());
    }
};

// Deep links play no part in these tests, so the services do nothing or return a fixed answer.
DeepLinkResolver::Services noLinks()
{
    return {.play = [](const QString&) {},
            .recommendations = [] { return QList<ORVXMediaModel>(); },
            .defaultPlayer = [] { return VideoPlayerType::Mpv; }};
}

// A delegate wired to a visible main window and a recording receiver. The screen helper stands
// before the delegate because the delegate is constructed with it.
struct DelegateFixture
{
    ExternalScreenHelper screens;
    AppDelegate delegate{noLinks(), screens};
    ScreenSource source;
    QQuickWindow mainWindow;
    std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();

    DelegateFixture()
    {
        BeanContainer::shared().setBean<AppLifecycleAction>(receiver);
        mainWindow.resize(320, 180);
        mainWindow.show();
        // Comes last, when the receiver is registered and the window is already shown.
        delegate.setupApplicationLifecycleNotifications(&mainWindow, source);
    }
    // The registry is shared by the whole process, so a receiver left in it would also be called
    // in later tests.
    ~DelegateFixture() { BeanContainer::shared().removeAllBeans<AppLifecycleAction>(); }
};

TEST(AppDelegate, MinimisingTellsTheEngineBothWays)
{
    DelegateFixture fixture;
    // Made after the fixture, so that only the lines written from the minimising onwards are
    // counted.
    log::CaptureSink sink;
    fixture.mainWindow.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return fixture.receiver->calls.size() == 2; }));
    EXPECT_EQ(fixture.receiver->calls, (QStringList{"resign", "background"}));
    // Each handler logs first, then asks the registry.
    EXPECT_EQ(sink.entries().size(), 2);
    EXPECT_TRUE(sink.entries().first().contains("applicationWillResignActive()"));

    // Without this the wait below would be satisfied at once by the two calls already recorded.
    fixture.receiver->calls.clear();
    fixture.mainWindow.showNormal();
    ASSERT_TRUE(waitUntil([&] { return fixture.receiver->calls.size() == 2; }));
    EXPECT_EQ(fixture.receiver->calls, (QStringList{"foreground", "active"}));
}

// Active and inactive count as foreground, hidden and suspended as background, and only a crossing
// between the two is reported. Hidden then suspended therefore gives one pair of calls, and hidden
// then inactive gives the return pair, "active" included. Losing focus alone reports nothing.
TEST(AppDelegate, ApplicationStates)
{
    struct Case
    {
        const char* name;
        QList<Qt::ApplicationState> states;
        QStringList calls;
    };
    const Case cases[] = {
        {"focus moving to another window", {Qt::ApplicationInactive}, {}},
        {"focus back", {Qt::ApplicationInactive, Qt::ApplicationActive}, {}},
        {"hidden and back",
         {Qt::ApplicationHidden, Qt::ApplicationActive},
         {"resign", "background", "foreground", "active"}},
        {"suspended", {Qt::ApplicationSuspended}, {"resign", "background"}},
        {"hidden then suspended is one change",
         {Qt::ApplicationHidden, Qt::ApplicationSuspended},
         {"resign", "background"}},
        {"back to inactive is the foreground",
         {Qt::ApplicationHidden, Qt::ApplicationInactive},
         {"resign", "background", "foreground", "active"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new delegate for each case, as it remembers which side it is on from one state to the
        // next.
        DelegateFixture fixture;
        for (Qt::ApplicationState state : c.states)
            fixture.delegate.applicationStateChanged(state);
        EXPECT_EQ(fixture.receiver->calls, c.calls);
    }

    // A window minimised while the application is hidden changes nothing more.
    DelegateFixture fixture;
    fixture.delegate.applicationStateChanged(Qt::ApplicationHidden);
    fixture.mainWindow.showMinimized();
    // The application is active again but its window is still minimised, so no return is reported:
    // the background needs only one of the two conditions, the foreground needs both gone.
    fixture.delegate.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(fixture.receiver->calls, (QStringList{"resign", "background"}));
}

TEST(AppDelegate, OnlyWhatTheReceiverImplementsAndNothingWithoutOne)
{
    DelegateFixture fixture;
    auto partial = std::make_shared<BackgroundOnly>();
    // Takes out the receiver the fixture registered, so that the partial one is the only one left.
    BeanContainer::shared().removeAllBeans<AppLifecycleAction>();
    BeanContainer::shared().setBean<AppLifecycleAction>(partial);
    fixture.delegate.applicationStateChanged(Qt::ApplicationHidden);
    fixture.delegate.applicationStateChanged(Qt::ApplicationActive);
    // The round trip reports four operations; the three this receiver does not implement pass
    // without effect.
    EXPECT_EQ(partial->backgrounds, 1);

    // With nothing registered only the lines are written.
    BeanContainer::shared().removeAllBeans<AppLifecycleAction>();
    log::CaptureSink sink;
    fixture.delegate.applicationStateChanged(Qt::ApplicationHidden);
    // One line each for resigning and for entering the background: logging does not depend on a
    // receiver being there.
    EXPECT_EQ(sink.entries().size(), 2);
}

TEST(ExternalScreenHelper, KeepsWindowsAndScenesTogether)
{
    ExternalScreenHelper helper;
    EXPECT_TRUE(helper.isEmpty());
    // Plain objects are enough here, because the helper uses a scene as a key for its window.
    QObject first;
    QObject second;
    // Raw pointers are kept for the comparisons only. Ownership passes to the helper in add(), so
    // the windows must not be deleted here.
    auto* firstWindow = new QQuickWindow;
    auto* secondWindow = new QQuickWindow;
    int changes = 0;
    QObject::connect(&helper, &ExternalScreenRegistry::changed, [&] { ++changes; });

    helper.add(&first, std::unique_ptr<QQuickWindow>(firstWindow));
    helper.add(&second, std::unique_ptr<QQuickWindow>(secondWindow));
    EXPECT_FALSE(helper.isEmpty());
    EXPECT_EQ(helper.scenes(), (QList<QObject*>{&first, &second}));
    EXPECT_EQ(helper.windows(), (QList<QQuickWindow*>{firstWindow, secondWindow}));
    EXPECT_EQ(helper.windowContentItems(),
              (QList<QQuickItem*>{firstWindow->contentItem(), secondWindow->contentItem()}));
    EXPECT_EQ(helper.sceneCount(), 2);

    QObject unknown;
    // Removing a scene that was never added is harmless and, as the count at the end shows, not
    // announced.
    helper.remove(&unknown);
    EXPECT_EQ(helper.sceneCount(), 2);
    helper.remove(&first);
    EXPECT_EQ(helper.scenes(), QList<QObject*>{&second});
    EXPECT_EQ(helper.windows(), QList<QQuickWindow*>{secondWindow});
    helper.remove(&second);
    EXPECT_TRUE(helper.isEmpty());
    // Two additions and two removals; the unknown scene adds nothing.
    EXPECT_EQ(changes, 4);

    // Made first: the helper installs itself as the registry when it is made, and the order in
    // which a call's arguments are evaluated is the compiler's.
    ExternalScreenHelper& shared = ExternalScreenHelper::shared();
    EXPECT_EQ(ExternalScreenRegistry::shared(), &shared);
}

TEST(ExternalScreenHelper, AConnectedDisplayGetsABlackWindow)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    {
        SCOPED_TRACE("the main window's screen");
        DelegateFixture fixture;
        log::CaptureSink sink;
        // Emitting the source's signal by hand takes the place of plugging in a display. The main
        // window is on this same screen, so it is announced in the log but gets no window.
        Q_EMIT fixture.source.screenAdded(screen);
        EXPECT_TRUE(fixture.screens.isEmpty());
        EXPECT_TRUE(sink.contains("will connect external screen"));
        EXPECT_TRUE(sink.contains("This is main screen, skip setting"));
    }
    // Offscreen there is one screen: with the main window elsewhere it counts as external.
    ExternalScreenHelper screens;
    AppDelegate delegate(noLinks(), screens);
    ScreenSource source;
    auto receiver = std::make_shared<ScreenReceiver>();
    BeanContainer::shared().setBean<ExternalScreenAction>(receiver);
    // With no main window there is no screen to skip, so the only one available is treated as
    // external.
    delegate.setupApplicationLifecycleNotifications(nullptr, source);
    Q_EMIT source.screenAdded(screen);
    // Has to stop the test on failure, since first() on an empty list is not allowed.
    ASSERT_EQ(screens.windows().size(), 1);
    QQuickWindow* window = screens.windows().first();
    // The QScreen itself is the scene, which is how the removal below finds the window that
    // belongs to it.
    EXPECT_EQ(screens.scenes(), QList<QObject*>{screen});
    EXPECT_EQ(window->color(), QColor(Qt::black));
    EXPECT_TRUE(window->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->screen(), screen);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->visibility(), QWindow::FullScreen);
    grabScreen(*window, QStringLiteral("external-screen-window"));
    // What the player puts there shows on black.
    const QImage picture = window->grabWindow();
    // A failed grab gives a null image, which has no centre pixel to read.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::black));

    log::CaptureSink sink;
    Q_EMIT source.screenRemoved(screen);
    // The helper has let go of the window here, so the pointer taken above must not be used from
    // this point on.
    EXPECT_TRUE(screens.isEmpty());
    EXPECT_TRUE(sink.contains("did disconnect external screen"));
    EXPECT_EQ(receiver->calls, (QStringList{"connect " + screen->name(), "disconnect " + screen->name()}));
}

} // namespace
