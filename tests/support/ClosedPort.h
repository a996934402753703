#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace orvane::test {

// "http://127.0.0.1:<port>" where nothing listens: a port the system just handed out and
// took back.
inline QString closedPortAddress()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace orvane::test
