#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace orvane::test {

// One host asking from many addresses of its network: each connection sends a stream URL as
// soon as it is up, and each one closed is followed, a moment later, by one from the next
// address. `addresses` holds "%1" where the address's number (1 to `count`) goes.
class ManyAddressAsker
{
public:
    ManyAddressAsker(QHostAddress listener, quint16 port, QString addresses, int count, int atOnce)
        : listener_(std::move(listener))
        , port_(port)
        , addresses_(std::move(addresses))
        , count_(count)
    {
        for (int i = 0; i < atOnce; ++i)
            open();
    }

    int attempts() const { return attempts_; }

private:
    void open()
    {
        auto* socket = new QTcpSocket(&owner_);
        ++attempts_;
        const QString address = addresses_.arg(attempts_ % count_ + 1);
        if (!socket->bind(QHostAddress(address), 0))
            ADD_FAILURE() << "cannot bind " << address.toStdString();
        QObject::connect(socket, &QTcpSocket::connected, socket,
                         [socket] { socket->write("http://h/a.mp4\n"); });
        QObject::connect(socket, &QTcpSocket::stateChanged, &owner_,
                         [this, socket](QAbstractSocket::SocketState state) {
                             if (state != QAbstractSocket::UnconnectedState)
                                 return;
                             socket->deleteLater();
                             QTimer::singleShot(std::chrono::milliseconds(20), &owner_, [this] { open(); });
                         });
        socket->connectToHost(listener_, port_);
    }

    QHostAddress listener_;
    quint16 port_;
    QString addresses_;
    int count_;
    int attempts_ = 0;
    // Last: its sockets go first, and with them their connections.
    QObject owner_;
};

} // namespace orvane::test
