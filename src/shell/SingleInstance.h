#pragma once

#include "shell/InstanceMessageReader.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>

namespace orvane {

// One running app per user. A later start hands its link (or, with none, a request to show
// the window: the empty message) to the running one over a local socket only this user can
// open, then ends. One UTF-8 message per connection, ended by a NUL byte; the running app
// answers one byte once it has taken the whole message, so the sender knows whether it did
// (InstanceMessageReader).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxMessageBytes = InstanceMessageReader::maxBytes;

    // What became of a message handed to the running instance.
    enum class Delivery
    {
        Taken,
        // No instance answers on the socket.
        NoneRunning,
        // The running instance closed without taking it (too long, not UTF-8, too slow).
        NotTaken,
    };

    explicit SingleInstance(QString socketPath = defaultSocketPath(),
                            std::chrono::milliseconds readTimeout = std::chrono::seconds(5),
                            QObject* parent = nullptr);

    // In the user's runtime folder.
    static QString defaultSocketPath();

    // Hands `message` to the running instance and answers how that went; when none answers,
    // this one starts taking the messages of later starts and answers NoneRunning. A socket
    // file nobody answers on was left by an instance that died: it is replaced.
    Delivery claim(const QString& message);

    // Hands `message` to the instance listening on `socketPath`.
    static Delivery sendToRunning(const QString& socketPath, const QString& message);

Q_SIGNALS:
    // A whole message, valid UTF-8 and at most maxMessageBytes long; others are dropped,
    // with a log line.
    void messageReceived(const QString& message);

private:
    void accept();

    QString socketPath_;
    std::chrono::milliseconds readTimeout_;
    QLocalServer server_;
};

} // namespace orvane
