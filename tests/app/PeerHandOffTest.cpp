// The app's listener end to end: the preference switches it, a peer's stream URL of a clip on
// loopback makes the window ask, and only "allow" plays it, in the real player page (libmpv),
// also while this installation would hand its own videos to a connected peer.
#include "AppWindow.h"
#include "PageModules.h"
#include "PeerListenerWiring.h"
#include "PlayerWiring.h"
#include "RenderTestSupport.h"
#include "SharedInstanceRelease.h"
#include "peer/FakeDiscovery.h"
#include "support/ClipServer.h"
#include "support/QuickItems.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include "peer/BonjourServiceViewModel.h"
#include "peer/NetworkClientService.h"
#include "player/IPeerClient.h"
#include "settings/VideoSettings.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace std::chrono_literals;
using test::readProperty;
using test::waitUntil;

namespace {

constexpr auto playTimeout = 120s;

// A peer this installation is paired with, ready to take whatever it is handed.
class ReadyPeer : public IPeerClient
{
public:
    bool isReady() const override { return true; }
    void sendMessage(const QString& text) override { sent.append(text); }
    QStringList sent;
};

class PeerHandOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clip = test::ClipServer::shared().multiTrackVideo();
        test::storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
        test::useSilentAudioOutput();
        wirePlayer();
        RootTabs::shared().clearPages();
        RouteDestinations::shared().clear();
        registerPageModules(appPageModules(), RootTabs::shared(), RouteDestinations::shared());
        // As main() makes them: the listener before the window, which asks through it.
        peerList =
            std::make_unique<BonjourServiceViewModel>(std::make_shared<NetworkClientService>(discovery));
        wiring = std::make_unique<PeerListenerWiring>(discovery, peerList.get(), prefs);
        app = std::make_unique<AppWindow>(AppWindow::Options{});
        window = app->window();
        ASSERT_NE(window, nullptr);
        window->resize(1920, 1080);
        window->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));
        // Without a server the remote starts on "Add a server": the place it comes back to.
        ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("addServerButton"); }))
            << focused().toStdString();
    }

    void TearDown() override
    {
        app.reset();
        wiring.reset();
        setPeerClient(nullptr);
    }

    NetworkServerService& listener() { return wiring->listener(); }

    // From `from`, a loopback address that stands for a device of its own.
    std::unique_ptr<QTcpSocket> connectPeer(const char* from = "127.0.0.1")
    {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(socket->bind(QHostAddress(QString::fromLatin1(from)), 0));
        socket->connectToHost(QHostAddress::LocalHost, listener().port());
        EXPECT_TRUE(socket->waitForConnected(10'000));
        return socket;
    }

    QQuickItem* find(const char* name) const
    {
        return test::findItem(window->contentItem(), QString::fromLatin1(name));
    }
    QQuickItem* dialog() const { return find("peerApprovalDialog"); }
    QQuickItem* player() const { return find("playerPage"); }
    QString focused() const
    {
        for (QQuickItem* at = window->activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty())
                return at->objectName();
        return {};
    }
    bool focusIn(QQuickItem* within) const
    {
        for (QQuickItem* at = window->activeFocusItem(); at; at = at->parentItem())
            if (at == within)
                return true;
        return false;
    }
    void key(Qt::Key key) { QTest::keyClick(window, key); }
    QString text(const char* name) const { return readProperty(find(name), "text").toString(); }

    bool plays() const
    {
        QQuickItem* page = player();
        return page && readProperty(page, "viewModel").value<QObject*>() &&
               QQmlProperty::read(page, "viewModel.mediaPlaybackState.progress").toDouble() > 0.2;
    }

    test::RestoredPreferences restored;
    SharedInstanceRelease release;
    QString clip;
    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    std::shared_ptr<test::FakeDiscovery> discovery = std::make_shared<test::FakeDiscovery>();
    std::unique_ptr<BonjourServiceViewModel> peerList;
    std::unique_ptr<PeerListenerWiring> wiring;
    std::unique_ptr<AppWindow> app;
    QQuickWindow* window = nullptr;
};

TEST_F(PeerHandOffTest, AnAllowedClipPlaysHereEvenWithAPairedPeer)
{
    // Off until the viewer switches it on: nothing listens.
    EXPECT_FALSE(wiring->incoming().isListening());
    EXPECT_EQ(listener().port(), 0);
    // Videos of this installation would go to the paired peer; a peer's video never does.
    VideoSettings::shared().setPlayNearbyFirst(true);
    const auto paired = std::make_shared<ReadyPeer>();
    setPeerClient(paired);

    wiring->incoming().setAcceptIncoming(true);
    ASSERT_TRUE(wiring->incoming().isListening());
    ASSERT_EQ(discovery->registrations.size(), 1);
    EXPECT_EQ(discovery->registrations[0].name, QString());
    const QString focusBefore = focused();

    auto peer = connectPeer();
    peer->write(clip.toUtf8() + '\n');
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    EXPECT_EQ(text("peerApprovalAddress"), QStringLiteral("Device: 127.0.0.1"));
    EXPECT_EQ(text("peerApprovalHost"), QStringLiteral("Video from: 127.0.0.1"));
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("denyButton"); }))
        << focused().toStdString();
    test::grabScreen(*window, QStringLiteral("app-peer-approval"));
    // Nothing plays while the question waits.
    EXPECT_EQ(player(), nullptr);

    key(Qt::Key_Right);
    ASSERT_EQ(focused(), QStringLiteral("allowButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return plays(); }, playTimeout));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(paired->sent.isEmpty());
    EXPECT_TRUE(focusIn(player())) << focused().toStdString() << " had " << focusBefore.toStdString();
    test::grabScreen(*window, QStringLiteral("app-peer-allowed"));
}

TEST_F(PeerHandOffTest, DeniedOrSwitchedOffNothingPlays)
{
    wiring->incoming().setAcceptIncoming(true);
    const QString focusBefore = focused();
    auto first = connectPeer();
    first->write(clip.toUtf8() + '\n');
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("denyButton"); }));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return focused() == focusBefore; }))
        << "[" << focused().toStdString() << "] instead of [" << focusBefore.toStdString() << "] "
        << (window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className() : "none");

    // Denied, the peer is closed, and asking again at once it is closed without a question.
    EXPECT_TRUE(waitUntil([&] { return first->state() == QAbstractSocket::UnconnectedState; }));
    first = connectPeer();
    first->write(clip.toUtf8() + '\n');
    EXPECT_TRUE(waitUntil([&] { return first->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(dialog(), nullptr);
    // Another device asks; Back denies too. The listener counts a /24 as one host's network.
    first = connectPeer("127.0.2.1");
    first->write(clip.toUtf8() + '\n');
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("denyButton"); }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));

    // A question still open when the viewer switches the listener off goes with it.
    auto second = connectPeer("127.0.3.1");
    second->write(clip.toUtf8() + '\n');
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    const quint16 port = listener().port();
    prefs.setValue(IncomingPeers::preferenceKey, false);
    EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; }));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2'000));
    // Given time to start, nothing plays.
    waitUntil([] { return false; }, 2s);
    EXPECT_EQ(player(), nullptr);
}

TEST_F(PeerHandOffTest, ThePeerListLeavesOutThisInstallation)
{
    peerList->startScanning();
    discovery->announce(true, QStringLiteral("Box"), 1, true);
    discovery->announce(true, QStringLiteral("Neighbour"), 1, false);
    ASSERT_TRUE(waitUntil([&] { return peerList->records().size() == 2; }));
    wiring->incoming().setAcceptIncoming(true);
    ASSERT_EQ(discovery->registrations.size(), 1);
    Q_EMIT discovery->registrations[0].operation->registered(QStringLiteral("Box"));
    ASSERT_EQ(peerList->records().size(), 1);
    EXPECT_EQ(peerList->records()[0].name, QStringLiteral("Neighbour"));
    // Withdrawn, it stays left out while the daemon's goodbye goes round.
    wiring->incoming().setAcceptIncoming(false);
    EXPECT_EQ(peerList->records().size(), 1);
    peerList->stopScanning();
}

} // namespace
