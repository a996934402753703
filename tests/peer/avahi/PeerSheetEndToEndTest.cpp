// The service list sheet over the real peer client and avahi-daemon: a loopback peer is
// published, found, connected with Enter, and given up when it goes away.
#include "LoopbackPeer.h"
#include "StartedAvahi.h"
#include "peer/BonjourServiceViewModel.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/NetworkClientService.h"
#include "support/QuickItems.h"
#include "support/Wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::readProperty;
using test::waitUntil;

// Drives the service list sheet with key presses against a real avahi-daemon and a loopback
// listener, and checks each step from both ends: the properties the row shows and the bytes the
// listener receives. One discovery object publishes the peer while the client browses through a
// second one, so the record has to pass through the daemon to reach the sheet. The view model is
// installed as the shared one before the sheet's QML is created.
TEST(PeerSheetEndToEnd, APublishedPeerIsConnectedFromTheSheetAndGivenUpWhenItCloses)
{
    // Declared first so that it is destroyed last, after the discovery objects and the client that
    // use its daemon.
    const std::unique_ptr<test::AvahiNamespace> avahi = test::startAvahiNamespace();
    ASSERT_TRUE(avahi);
    test::LoopbackPeer server;
    ASSERT_TRUE(server.listen());
    DnsSdServiceDiscovery discovery;
    const QString name = QStringLiteral("Orvane sheet %1").arg(test::uniqueSuffix());
    auto registration = discovery.registerService(name, QStringLiteral("_orvane._tcp"), server.port(),
                                                  TxtRecord::fromEntries({"version=1.0", "platform=linux"}));

    auto client = std::make_shared<NetworkClientService>(std::make_shared<DnsSdServiceDiscovery>());
    BonjourServiceViewModel viewModel(client, {200ms, 50ms});
    BonjourServiceViewModel::installShared(&viewModel);
    const IPeerClient& launchers = *client;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1920, 1080);
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Peer/ServiceManagementSheet.qml")));
    // Creation is split in two so that the item already has its parent in the window when
    // completeCreate() runs the completion handlers. A root that is no QQuickItem gives null here
    // too.
    std::unique_ptr<QQuickItem> sheet(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
    ASSERT_TRUE(sheet) << component.errorString().toStdString();
    sheet->setParentItem(window.contentItem());
    component.completeCreate();
    window.show();
    window.requestActivate();
    // An item gains active focus only in an active window, and the wait for the row's button
    // relies on that.
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    EXPECT_TRUE(viewModel.isScanning());

    // The peer shows with what its record says; Down from the toolbar, past the switch, reaches
    // its row.
    QQuickItem* row = nullptr;
    // Name and version must both match, so a row shown before its record is read does not end the
    // wait. The pointer is used until the sheet is reset, so the list must keep this row through
    // the state changes.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QQuickItem* candidate : test::findItems(sheet.get(), QStringLiteral("serviceRow")))
                if (readProperty(candidate, "name").toString() == name &&
                    readProperty(candidate, "version").toString() == QStringLiteral("1.0"))
                    row = candidate;
            return row != nullptr;
        },
        30s));
    EXPECT_EQ(readProperty(row, "platformSymbol").toString(), QStringLiteral("server.rack"));
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* button = test::findItem(row, QStringLiteral("rowActionButton"));
        return button && button->hasActiveFocus();
    }));

    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }, 30s))
        << "the row says " << readProperty(row, "host").toString().toStdString() << ", the peer listens on "
        << server.port();
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    QByteArray received;
    // TCP may deliver the line in pieces, so the bytes are gathered over the polls.
    EXPECT_TRUE(waitUntil([&] {
        received += peer->readAll();
        return received.startsWith("PING\n");
    }));
    EXPECT_EQ(readProperty(row, "connectionState").toString(), QStringLiteral("connected"));
    EXPECT_TRUE(launchers.isReady());

    // The peer goes: the keep-alive gives up and nothing more is handed to it.
    peer->close();
    EXPECT_TRUE(waitUntil(
        [&] { return readProperty(row, "connectionState").toString() == QStringLiteral("failed"); }, 30s));
    EXPECT_EQ(readProperty(row, "failure").toString(), QStringLiteral("保活超时"));
    EXPECT_FALSE(launchers.isReady());
    EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());

    // The sheet goes while its view model is still installed; the shared pointer is then cleared
    // because the view model is a local of this test.
    sheet.reset();
    BonjourServiceViewModel::installShared(nullptr);
    viewModel.stopScanning();
}

} // namespace
} // namespace orvane
