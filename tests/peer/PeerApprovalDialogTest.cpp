// The question before another device's video plays, offscreen and driven by keys, over a
// loopback listener whose peer sends stream URLs.
#include "FakeDiscovery.h"

#include "peer/NetworkServerService.h"
#include "support/LanguageScope.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::readProperty;
using test::waitUntil;

// The dialog as the window shows it: made while the listener has a question, bound to it.
class ApprovalStage : public ::testing::Test
{
protected:
    // The window must be active before the first test key, since key clicks and the active focus
    // item depend on it. The approval signal is connected before the peer joins, so the first
    // question cannot be missed.
    void SetUp() override
    {
        // Stands in for playback: the URL is only written down, so the media hosts named in these
        // tests are not contacted.
        listener.setOpener([this](const PeerHandOff& handOff) { opened.append(handOff.url.toString()); });
        ASSERT_TRUE(listener.startService());
        window.resize(1920, 1080);
        window.setColor(QColor(0x10, 0x14, 0x1c));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.show();
        window.requestActivate();
        ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
        QObject::connect(&listener, &NetworkServerService::approvalChanged, &listener, [this] { follow(); });
        peer.connectToHost(QHostAddress::LocalHost, listener.port());
        ASSERT_TRUE(peer.waitForConnected(10'000));
    }

    // Runs on each approvalChanged and brings the dialog in line with the listener: no question
    // removes it, a first question builds it, and a further one reuses the item and asks again.
    // The last two cases then copy the address and host in.
    void follow()
    {
        if (!listener.hasApprovalRequest()) {
            // Answered from its own button: it goes once that press is over.
            if (dialog)
                dialog->deleteLater();
            // Cleared by hand because deleteLater() destroys the item only later, from the event
            // loop. Tests can so see at once that the question is gone, and a new question builds
            // a fresh dialog instead of reusing the dying one.
            dialog = nullptr;
            return;
        }
        if (!dialog) {
            QQmlComponent component(&engine,
                                    QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Peer/PeerApprovalDialog.qml")));
            // Creation is split in two so that the item already has its window and its size when
            // its completion handlers run.
            dialog = qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext()));
            // A fatal assertion leaves only follow(), not the test; the test then stops at its own
            // check of asks().
            ASSERT_TRUE(dialog) << component.errorString().toStdString();
            dialog->setParentItem(window.contentItem());
            dialog->setSize({1920, 1080});
            component.completeCreate();
            // The signals are declared in QML and have no C++ member to point at, so the
            // connection is made by name.
            QObject::connect(dialog, SIGNAL(allowed()), &listener, SLOT(allow()));
            QObject::connect(dialog, SIGNAL(denied()), &listener, SLOT(deny()));
        } else {
            // The item outlives the old question, so its focus has to be put back by the dialog
            // itself.
            QMetaObject::invokeMethod(dialog, "askAgain");
        }
        dialog->setProperty("address", listener.approvalAddress());
        dialog->setProperty("host", listener.approvalHost());
    }

    bool asks()
    {
        return waitUntil([&] { return !dialog.isNull(); });
    }
    void send(const QByteArray& line) { peer.write(line + '\n'); }
    void key(Qt::Key key) { QTest::keyClick(&window, key); }
    // The focus may sit on an unnamed inner item, so the walk goes up to the nearest ancestor with
    // a name. Empty when nothing has the focus or no ancestor is named.
    QString focused() const
    {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty())
                return at->objectName();
        return {};
    }
    QString text(const char* name) const
    {
        return readProperty(test::findItem(dialog, QString::fromLatin1(name)), "text").toString();
    }

    // A denied address waits its turn until a test says the wait is over.
    std::shared_ptr<test::ManualPeerTimer> timer = std::make_shared<test::ManualPeerTimer>();
    NetworkServerService listener{std::make_shared<test::FakeDiscovery>(),
                                  QStringLiteral("Box"),
                                  QStringLiteral("_orvane._tcp"),
                                  {},
                                  timer};
    QStringList opened;
    QQmlEngine engine;
    QQuickWindow window;
    QTcpSocket peer;
    // Doubles as the sign that a question is open: null means none, either not asked yet or
    // already answered.
    QPointer<QQuickItem> dialog;
};

// All cases share one listener and one socket, so each round must end with the peer connected
// again and its address free to ask.
TEST_F(ApprovalStage, DenyHoldsTheFocusFirstAndBackOrDenyPlaysNothing)
{
    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
    };
    // In the third case Right moves to the allow button and Left returns to deny, so Enter denies.
    // In the fourth the three arrows leave the focus on deny, with the same result.
    const Case cases[] = {
        {"Enter on the first button", {Qt::Key_Return}},
        {"Back", {Qt::Key_Escape}},
        {"there and back again", {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}},
        {"arrows that lead nowhere", {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Return}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        send("http://127.0.0.1:9/a.mp4?api_key=k");
        ASSERT_TRUE(asks());
        EXPECT_EQ(focused(), QStringLiteral("denyButton"));
        EXPECT_EQ(text("peerApprovalAddress"), QStringLiteral("Device: 127.0.0.1"));
        // The whole line is compared, so the port, the path and the key in the query are shown to
        // stay out of the dialog.
        EXPECT_EQ(text("peerApprovalHost"), QStringLiteral("Video from: 127.0.0.1"));
        for (Qt::Key pressed : c.keys)
            key(pressed);
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        // The list is not emptied between cases, so it has to stay empty over the whole loop.
        EXPECT_TRUE(opened.isEmpty());
        // Denied, the peer is closed; after its wait it asks again over a new connection.
        EXPECT_TRUE(waitUntil([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
        // The wait is read from the default options, so the test follows that default when it
        // changes. The socket is reused, which needs the unconnected state awaited above.
        timer->fire(PeerListenerOptions{}.deniedAddressWait);
        peer.connectToHost(QHostAddress::LocalHost, listener.port());
        ASSERT_TRUE(peer.waitForConnected(10'000));
    }
}

TEST_F(ApprovalStage, AllowPlaysAndTrustsTheConnection)
{
    send("orvane://media.example:8096/videos/1/stream.mkv");
    ASSERT_TRUE(asks());
    EXPECT_EQ(text("peerApprovalTitle"), QStringLiteral("Play a video sent from another device?"));
    EXPECT_EQ(text("peerApprovalHost"), QStringLiteral("Video from: media.example"));
    test::grabScreen(window, QStringLiteral("peer-approval"));
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("allowButton"));
    test::grabScreen(window, QStringLiteral("peer-approval-allow"));
    key(Qt::Key_Return);
    // No wait is needed: the key press runs through to follow(), which clears the pointer before
    // the call returns.
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(opened, QStringList{"orvane://media.example:8096/videos/1/stream.mkv"});
    // The same connection is not asked again.
    send("rtsp://127.0.0.1/live");
    // This URL travels over the socket and is read from the event loop, so here the test has to
    // wait.
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ApprovalStage, ANewerQuestionStartsOnDenyAgainAndLongHostsStayOnOneLine)
{
    send("http://127.0.0.1:9/a.mp4");
    ASSERT_TRUE(asks());
    key(Qt::Key_Right);
    ASSERT_EQ(focused(), QStringLiteral("allowButton"));
    // A newer video of the same connection replaces the question; "allow" is not kept.
    const QByteArray longHost = QByteArray(60, 'a') + '.' + QByteArray(60, 'b') + ".example";
    // The host is 60 + 1 + 60 + 8 = 129 characters, each label within the 63 that DNS allows, and
    // too wide for its line in the dialog.
    send("http://" + longHost + "/a.mp4");
    // Waiting for the dialog would pass at once, as it is still there from the first question; the
    // new host text is what shows that the second one arrived.
    ASSERT_TRUE(waitUntil([&] { return text("peerApprovalHost").contains(QString::fromLatin1(longHost)); }));
    EXPECT_EQ(focused(), QStringLiteral("denyButton"));
    QQuickItem* host = test::findItem(dialog, QStringLiteral("peerApprovalHost"));
    EXPECT_TRUE(readProperty(host, "truncated").toBool());
    EXPECT_EQ(readProperty(host, "lineCount").toInt(), 1);
    test::LanguageScope chinese(UiLanguage::Language::Chinese);
    // Texts already on show are bindings that keep their old value until the engine evaluates them
    // again.
    engine.retranslate();
    EXPECT_EQ(text("peerApprovalTitle"), QStringLiteral("要播放其他设备发送的视频吗？"));
    test::grabScreen(window, QStringLiteral("peer-approval-long-host-zh"));
    key(Qt::Key_Return);
    EXPECT_TRUE(dialog.isNull());
    // Neither the replaced video nor the newer one was played.
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
} // namespace orvane
