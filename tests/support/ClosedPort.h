#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace orvane::test {

// "http://127.0.0.1:<port>" where nothing listens, for as long as the test program runs.
//
// The port stays bound to a socket of this program that never listens: a connection to it is
// refused, and no other program can take it. A port handed out and taken back would be free
// for the next server of a test running beside this one, which would then receive this
// test's requests (a sign-in that was meant to fail counted as a second sign-in there).
inline QString closedPortAddress()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Left open on purpose until the program ends: a client may still try the address again
    // after the test that asked for it has finished.
    return QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port));
}

} // namespace orvane::test
