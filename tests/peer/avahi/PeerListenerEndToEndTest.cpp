// The listener switched on against avahi-daemon: advertised under the host name, found by
// another installation's client by that name, left out of this installation's own peer list,
// and handed a clip on a loopback server, which reaches the URL launcher as its http URL once
// the listener side allows it.
#include "StartedAvahi.h"
#include "core/RunTask.h"
#include "peer/BonjourServiceViewModel.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/IncomingPeers.h"
#include "peer/NetworkClientService.h"
#include "player/MobileVideoPlayerHelper.h"
#include "support/ClipServer.h"
#include "support/Wait.h"

#include <QHostInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

TEST(PeerListenerEndToEnd, AnotherInstallationFindsItByNameAndHandsOffAClip)
{
    const QString clip = test::ClipServer::shared().smallVideo();
    const std::unique_ptr<test::AvahiNamespace> avahi = test::startAvahiNamespace();
    ASSERT_TRUE(avahi);

    // This installation: the switch, its listener, and its own peer list told its name.
    QTemporaryDir folder;
    UserDefaults prefs(folder.filePath(QStringLiteral("preferences.json")));
    const auto discovery = std::make_shared<DnsSdServiceDiscovery>();
    NetworkServerService listener(discovery, QString());
    QStringList launched;
    listener.setOpener(peerHandOffOpener([&](const QString& url, const PlayLaunchOptions& options) {
        if (options.fromPeer)
            launched.append(url);
    }));
    BonjourServiceViewModel ownList(std::make_shared<NetworkClientService>(discovery));
    QObject::connect(&listener, &NetworkServerService::advertisedNameChanged, &ownList,
                     [&] { ownList.setOwnServiceName(listener.advertisedName()); });
    IncomingPeers incoming(prefs, &listener);
    ASSERT_FALSE(incoming.isListening());
    incoming.setAcceptIncoming(true);
    ASSERT_TRUE(waitUntil([&] { return !listener.advertisedName().isEmpty(); }, 30s));
    // The host's name, or the daemon's rename of it after a conflict.
    const QString name = listener.advertisedName();
    const QString host = QHostInfo::localHostName().section(QLatin1Char('.'), 0, 0);
    EXPECT_TRUE(name == host || name.startsWith(host + QLatin1Char('-'))) << name.toStdString();

    // Another installation's client finds it by that name and hands it the clip the way its
    // launchers do.
    NetworkClientService other(std::make_shared<DnsSdServiceDiscovery>());
    std::optional<ServiceEndpoint> found;
    QObject::connect(&other, &NetworkClientService::discoveredServices, &other,
                     [&](const QList<BrowseResult>& results) {
                         found.reset();
                         for (const BrowseResult& result : results)
                             if (result.endpoint.name == name && result.endpoint.isResolved())
                                 found = result.endpoint;
                     });
    other.startBrowsing();
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }, 30s));
    EXPECT_EQ(found->port, listener.port());

    // Its own list sees the same advertisements and leaves its own out.
    const QString neighbour = QStringLiteral("Orvane neighbour %1").arg(test::uniqueSuffix());
    auto published = discovery->registerService(neighbour, QStringLiteral("_orvane._tcp"), 9,
                                                TxtRecord::fromEntries({"version=1.0"}));
    ownList.startScanning();
    const auto listed = [&](const QString& wanted) {
        return std::any_of(ownList.records().begin(), ownList.records().end(),
                           [&](const BonjourServiceModel& record) { return record.name == wanted; });
    };
    ASSERT_TRUE(waitUntil([&] { return listed(neighbour); }, 30s));
    EXPECT_FALSE(listed(name));

    // The task keeps its own copies and shares its outcome with the wait: one that ends after
    // a wait that gave up touches no dead frame.
    const test::TaskOutcome<void> handedOver = test::runTask(
        [](NetworkClientService& client, ServiceEndpoint endpoint, QString from,
           QString text) -> QCoro::Task<> {
            co_await client.connect(endpoint, from);
            co_await client.sendMessageAsync(text);
        }(other, *found, name, MobileVideoPlayerHelper::peerHandoffText(clip)),
        std::chrono::seconds(10));
    ASSERT_TRUE(handedOver.finished);
    ASSERT_FALSE(handedOver.error);
    ASSERT_TRUE(waitUntil([&] { return listener.hasApprovalRequest(); }, 30s));
    EXPECT_EQ(listener.approvalHost(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(launched.isEmpty());
    listener.allow();
    EXPECT_EQ(launched, QStringList{clip});

    // Switched off: the advertisement goes and the connection with it.
    incoming.setAcceptIncoming(false);
    EXPECT_TRUE(waitUntil([&] { return !other.isConnected(); }, 30s));
    EXPECT_TRUE(waitUntil([&] { return !found; }, 30s));
    other.stopBrowsing();
    ownList.stopScanning();
}

} // namespace
} // namespace orvane
