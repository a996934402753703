/*
 * Lets one process own a local socket while later starts pass it a message. claim() first acts as
 * a client through sendToRunning, and listens itself only when no connection is made. From then on
 * accept() gives each connection its own reader, which collects bytes until it decides; the sender
 * is then answered or cut off, and a complete message goes out as messageReceived. The client side
 * blocks, while the server side is driven by signals and needs a running event loop.
 */
#include "shell/SingleInstance.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"
#include "shell/InstanceMessageReader.h"

#include <QLocalSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace orvane {

namespace {

// Bounds each single wait, not the sum of them.
constexpr int connectTimeoutMs = 2000;
// The running app may be busy starting up before it reads.
constexpr int answerTimeoutMs = 30000;
const QByteArray takenAnswer("\x01", 1);

} // namespace

SingleInstance::SingleInstance(QString socketPath, std::chrono::milliseconds readTimeout, QObject* parent)
    : QObject(parent)
    , socketPath_(std::move(socketPath))
    , readTimeout_(readTimeout)
{
    // Applied when listen() creates the socket, so it has to be set before that.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::defaultSocketPath()
{
    return paths::ensureDir(paths::runtimeDir()) + QStringLiteral("/instance");
}

SingleInstance::Delivery SingleInstance::claim(const QString& message)
{
    // Asked first: listening would take the name over from a running instance.
    const Delivery delivery = sendToRunning(socketPath_, message);
    if (delivery != Delivery::NoneRunning)
        return delivery;
    // A leftover socket file would make listen() fail because the address is in use.
    QLocalServer::removeServer(socketPath_);
    // A failure here is only logged: this start still runs, but hears nothing from later ones.
    if (!server_.listen(socketPath_))
        ORV_LOG(QStringLiteral("claim(_:)"), QStringLiteral("cannot listen: ") + server_.errorString());
    return Delivery::NoneRunning;
}

SingleInstance::Delivery SingleInstance::sendToRunning(const QString& socketPath, const QString& message)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return Delivery::NoneRunning;
    // "ab" goes out as three bytes and the empty message as the NUL alone, so there is always
    // something to send.
    socket.write(message.toUtf8() + '\0');
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(connectTimeoutMs)) {
    }
    // The running app answers once it has the whole message; one that closes the connection
    // instead dropped it.
    bool taken = socket.bytesAvailable() > 0 || socket.waitForReadyRead(answerTimeoutMs);
    // Silence until the timeout, a close and any other byte all count as not taken.
    taken = taken && socket.read(1) == takenAnswer;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return taken ? Delivery::Taken : Delivery::NotTaken;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // The lambdas below outlive this call and share ownership of the reader.
        auto reader = std::make_shared<InstanceMessageReader>();
        // Called once, when the reader has decided.
        const auto decided = [this, socket, reader](InstanceMessageReader::State state) {
            if (state == InstanceMessageReader::State::Dropped) {
                ORV_LOG(QStringLiteral("accept()"),
                        QStringLiteral("message dropped: ") + reader->dropReason());
                socket->abort();
                return;
            }
            // When the decision comes from the disconnected handler, nobody is left to answer, but
            // the message is still passed on.
            if (socket->state() == QLocalSocket::ConnectedState) {
                socket->write(takenAnswer);
                socket->disconnectFromServer();
            }
            Q_EMIT messageReceived(reader->message());
        };
        const auto update = [reader, decided](const std::function<InstanceMessageReader::State()>& step) {
            // Data, disconnection and the timer can all fire for one sender; the first to bring a
            // decision wins and later ones are ignored.
            if (reader->state() != InstanceMessageReader::State::Reading)
                return;
            const InstanceMessageReader::State state = step();
            if (state != InstanceMessageReader::State::Reading)
                decided(state);
        };
        connect(socket, &QLocalSocket::readyRead, this,
                [socket, reader, update] { update([&] { return reader->read(socket->readAll()); }); });
        connect(socket, &QLocalSocket::disconnected, this, [socket, reader, update] {
            socket->deleteLater();
            update([&] {
                // Bytes that arrived just before the close are still unread, so they are fed in
                // before finish() settles the outcome.
                reader->read(socket->readAll());
                return reader->finish();
            });
        });
        // A sender that neither finishes nor leaves is cut off.
        QTimer::singleShot(readTimeout_, socket,
                           [reader, update] { update([&] { return reader->giveUp(); }); });
    }
}

} // namespace orvane

#include "moc_SingleInstance.cpp"
