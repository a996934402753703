#include "shell/SingleInstance.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"

#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>

namespace orvane {

namespace {

constexpr int connectTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(QString socketPath, std::chrono::milliseconds readTimeout, QObject* parent)
    : QObject(parent)
    , socketPath_(std::move(socketPath))
    , readTimeout_(readTimeout)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::defaultSocketPath()
{
    return paths::ensureDir(paths::runtimeDir()) + QStringLiteral("/instance");
}

bool SingleInstance::claim(const QString& message)
{
    // Asked first: listening would take the name over from a running instance.
    if (sendToRunning(socketPath_, message))
        return false;
    QLocalServer::removeServer(socketPath_);
    if (!server_.listen(socketPath_))
        ORV_LOG(QStringLiteral("claim(_:)"), QStringLiteral("cannot listen: ") + server_.errorString());
    return true;
}

bool SingleInstance::sendToRunning(const QString& socketPath, const QString& message)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(message.toUtf8());
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(connectTimeoutMs)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // The socket's own state: what arrived so far, and whether it is still wanted.
        auto message = std::make_shared<QByteArray>();
        auto dropped = std::make_shared<bool>(false);
        const auto drop = [socket, dropped] {
            *dropped = true;
            socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, [socket, message, drop] {
            message->append(socket->readAll());
            if (message->size() > maxMessageBytes)
                drop();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, message, dropped] {
            socket->deleteLater();
            if (*dropped)
                return;
            message->append(socket->readAll());
            if (message->size() > maxMessageBytes)
                return;
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder.decode(*message);
            if (decoder.hasError()) {
                ORV_LOG(QStringLiteral("accept()"), QStringLiteral("message dropped: not UTF-8"));
                return;
            }
            Q_EMIT messageReceived(text);
        });
        // A sender that neither finishes nor leaves is cut off.
        QTimer::singleShot(readTimeout_, socket, drop);
    }
}

} // namespace orvane

#include "moc_SingleInstance.cpp"
