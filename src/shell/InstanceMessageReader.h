#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Reads what a later start sends the running app: one UTF-8 message of at most maxBytes,
// ended by a NUL byte (or, from a sender that does not wait for an answer, by closing the
// connection), in the pieces in which it arrives. It decides once: the message is complete,
// or it is dropped with a reason; bytes after that decision are ignored.
class InstanceMessageReader
{
public:
    static constexpr qsizetype maxBytes = 8 * 1024;

    enum class State
    {
        Reading,
        Complete,
        Dropped,
    };

    // More bytes arrived.
    State read(const QByteArray& bytes);
    // The sender closed the connection.
    State finish();
    // The sender neither finished nor left in time.
    State giveUp();

    State state() const { return state_; }
    // The message, once complete.
    const QString& message() const { return message_; }
    // Why the message was dropped, for the log.
    const QString& dropReason() const { return dropReason_; }

private:
    State complete(const QByteArray& bytes);
    State drop(const QString& reason);

    State state_ = State::Reading;
    QByteArray bytes_;
    QString message_;
    QString dropReason_;
};

} // namespace orvane
