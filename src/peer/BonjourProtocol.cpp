/*
 * Writes and reads length-prefixed peer messages. feed() collects bytes in pending_, cuts off each
 * complete message and keeps the rest for the next call. Once a header announces too long a body,
 * refused_ stays set and later feeds return nothing.
 */
#include "peer/BonjourProtocol.h"

#include <QtEndian>

namespace orvane {

std::optional<MessageType> messageTypeFromRaw(quint32 raw)
{
    switch (raw) {
    case quint32(MessageType::unknown):
        return MessageType::unknown;
    case quint32(MessageType::url):
        return MessageType::url;
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> BonjourProtocol::encode(const QByteArray& body, std::optional<MessageType> type)
{
    if (body.size() > qsizetype(maxLength))
        return std::nullopt;
    // Left uninitialised because the two writes below fill all 8 bytes.
    QByteArray bytes(Header::encodedSize, Qt::Uninitialized);
    qToLittleEndian(quint32(type.value_or(MessageType::unknown)), bytes.data());
    qToLittleEndian(quint32(body.size()), bytes.data() + 4);
    return bytes + body;
}

QList<FramedMessage> BonjourProtocol::feed(const QByteArray& bytes)
{
    QList<FramedMessage> messages;
    if (refused_)
        return messages;
    pending_ += bytes;
    qsizetype at = 0;
    while (pending_.size() - at >= Header::encodedSize) {
        const Header header{qFromLittleEndian<quint32>(pending_.constData() + at),
                            qFromLittleEndian<quint32>(pending_.constData() + at + 4)};
        if (header.length > maxLength) {
            refused_ = true;
            pending_.clear();
            // Messages completed earlier in this same feed are still handed over.
            return messages;
        }
        // With 10 bytes pending and a length of 5, only 2 body bytes are there, so the loop stops.
        if (pending_.size() - at - Header::encodedSize < qsizetype(header.length))
            break;
        // A type number without a kind is delivered as unknown rather than dropped.
        const MessageType type =
            header.type == quint32(MessageType::url) ? MessageType::url : MessageType::unknown;
        messages.append({type, pending_.mid(at + Header::encodedSize, header.length)});
        at += Header::encodedSize + header.length;
    }
    pending_.remove(0, at);
    return messages;
}

} // namespace orvane
