#include "StartedAvahi.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/NetworkClientService.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::waitUntil;

struct DnsSdFixture : ::testing::Test
{
    void SetUp() override
    {
        avahi = test::startAvahiNamespace();
        ASSERT_TRUE(avahi);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&client, &NetworkClientService::discoveredServices, &client,
                         [this](const QList<BrowseResult>& results) { latest = results; });
    }

    void TearDown() override
    {
        client.stopBrowsing();
        client.disconnect();
        if (publisher.state() != QProcess::NotRunning) {
            publisher.terminate();
            publisher.waitForFinished(5'000);
        }
    }

    const BrowseResult* found(const QString& name) const
    {
        for (const BrowseResult& result : latest) {
            if (result.endpoint.name == name)
                return &result;
        }
        return nullptr;
    }

    std::unique_ptr<test::AvahiNamespace> avahi;
    QTcpServer server;
    QProcess publisher;
    NetworkClientService client{std::make_shared<DnsSdServiceDiscovery>()};
    QList<BrowseResult> latest;
};

TEST_F(DnsSdFixture, APublishedServiceIsFoundResolvedAndConnected)
{
    const QString name = QStringLiteral("Orvane test %1").arg(QCoreApplication::applicationPid());
    publisher.start(QStringLiteral("avahi-publish"),
                    {QStringLiteral("-s"), name, QStringLiteral("_orvane._tcp"),
                     QString::number(server.serverPort()), QStringLiteral("version=2"),
                     QStringLiteral("platform=linux")});
    ASSERT_TRUE(publisher.waitForStarted());
    client.startBrowsing();

    ASSERT_TRUE(waitUntil([&] { return found(name) && found(name)->endpoint.isResolved(); },
                          std::chrono::seconds(20)))
        << publisher.readAllStandardError().toStdString();
    const BrowseResult result = *found(name);
    EXPECT_EQ(result.endpoint.port, server.serverPort());
    EXPECT_EQ(result.endpoint.address, QHostAddress(QHostAddress::LocalHost));
    const BonjourServiceModel record(result.endpoint.name, result.endpoint, result.txtRecord);
    EXPECT_EQ(record.version, QStringLiteral("2"));
    EXPECT_FALSE(record.note);
    EXPECT_EQ(record.platform, ServicePlatform::linux_);

    std::exception_ptr failure;
    ASSERT_TRUE(test::finish([&]() -> QCoro::Task<> {
        try {
            co_await client.connect(result.endpoint, name);
            co_await client.ping();
        } catch (...) {
            failure = std::current_exception();
        }
    }()));
    ASSERT_FALSE(failure);
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray received;
    EXPECT_TRUE(waitUntil([&] {
        received += peer->readAll();
        return received == "PING\n";
    }));

    publisher.terminate();
    ASSERT_TRUE(publisher.waitForFinished(5'000));
    EXPECT_TRUE(waitUntil([&] { return !found(name); }, std::chrono::seconds(20)));
}

TEST_F(DnsSdFixture, AnUnresolvedEndpointIsResolvedOnConnect)
{
    DnsSdServiceDiscovery discovery;
    const QString name = QStringLiteral("Orvane own %1").arg(QCoreApplication::applicationPid());
    auto registration = discovery.registerService(name, QStringLiteral("_orvane._tcp"), server.serverPort(),
                                                  TxtRecord::fromEntries({"version=1.0"}));
    bool registered = false;
    QObject::connect(registration.get(), &DiscoveryOperation::registered, registration.get(),
                     [&](const QString& as) { registered = as == name; });
    ASSERT_TRUE(waitUntil([&] { return registered; }, std::chrono::seconds(20)));

    client.startBrowsing();
    ASSERT_TRUE(waitUntil([&] { return found(name) != nullptr; }, std::chrono::seconds(20)));
    ServiceEndpoint unresolved = found(name)->endpoint;
    unresolved.host.clear();
    unresolved.port = 0;
    unresolved.address.clear();
    std::exception_ptr failure;
    ASSERT_TRUE(test::finish([&]() -> QCoro::Task<> {
        try {
            co_await client.connect(unresolved, name);
        } catch (...) {
            failure = std::current_exception();
        }
    }()));
    EXPECT_FALSE(failure);
    EXPECT_TRUE(client.isConnected());
}

} // namespace
} // namespace orvane
