#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>

namespace orvane {

// One running app per user. A later start hands its link (or, with none, a request to show
// the window: the empty message) to the running one over a local socket only this user can
// open, then ends. One UTF-8 message per connection, ended by the sender closing it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxMessageBytes = 8 * 1024;

    explicit SingleInstance(QString socketPath = defaultSocketPath(),
                            std::chrono::milliseconds readTimeout = std::chrono::seconds(5),
                            QObject* parent = nullptr);

    // In the user's runtime folder.
    static QString defaultSocketPath();

    // Hands `message` to the running instance and answers false; when none answers, this one
    // starts taking the messages of later starts and answers true. A socket file nobody
    // answers on was left by an instance that died: it is replaced.
    bool claim(const QString& message);

    // Hands `message` to the instance listening on `socketPath`; false when none answers.
    static bool sendToRunning(const QString& socketPath, const QString& message);

Q_SIGNALS:
    // A whole message, valid UTF-8 and at most maxMessageBytes long; others are dropped.
    void messageReceived(const QString& message);

private:
    void accept();

    QString socketPath_;
    std::chrono::milliseconds readTimeout_;
    QLocalServer server_;
};

} // namespace orvane
