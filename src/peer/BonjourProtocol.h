#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The kind of a framed peer-link message.
enum class MessageType : quint32
{
    unknown = 0,
    url = 1,
};

// The kind whose raw value is `raw`, or nothing for any other value.
std::optional<MessageType> messageTypeFromRaw(quint32 raw);

struct FramedMessage
{
    MessageType type = MessageType::unknown;
    QByteArray body;

    friend bool operator==(const FramedMessage&, const FramedMessage&) = default;
};

// The peer link's message framing: an 8-byte header (type, then body length, each 4 bytes
// unsigned little-endian) and the body. An incremental codec: bytes in, whole messages out,
// in the order they came. It is installed on no connection; the peers speak LF-terminated
// lines.
class BonjourProtocol
{
public:
    struct Header
    {
        quint32 type = 0;
        quint32 length = 0;

        static constexpr qsizetype encodedSize = 8;
    };

    // A longer body is refused instead of being waited for, up to 4 GiB of it.
    static constexpr quint32 maxLength = 64 * 1024;

    static QString label() { return QStringLiteral("BonjourProtocol"); }

    // The message's header and body; without a kind it goes out as `unknown`. Nothing for a
    // body over `maxLength`, which no receiver would take.
    static std::optional<QByteArray> encode(const QByteArray& body, std::optional<MessageType> type);

    // Every message the bytes complete; a partial header or body waits for the next feed. A
    // header announcing more than `maxLength` ends the stream: nothing is decoded after it.
    QList<FramedMessage> feed(const QByteArray& bytes);

    bool isRefused() const { return refused_; }
    qsizetype buffered() const { return pending_.size(); }

private:
    QByteArray pending_;
    bool refused_ = false;
};

} // namespace orvane
