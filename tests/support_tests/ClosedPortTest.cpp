#include "support/ClosedPort.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace orvane::test {
namespace {

TEST(ClosedPort, RefusesConnectionsAndNoServerCanTakeIt)
{
    const QUrl address(closedPortAddress());
    const quint16 port = quint16(address.port());
    ASSERT_GT(port, 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(client.waitForConnected(10'000));
    EXPECT_EQ(client.error(), QAbstractSocket::ConnectionRefusedError);

    // No server of a test running beside this one can listen there while this one runs, so
    // requests meant to be refused never reach another test's server.
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, port));
    EXPECT_EQ(other.serverError(), QAbstractSocket::AddressInUseError);
}

} // namespace
} // namespace orvane::test
