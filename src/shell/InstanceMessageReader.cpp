/*
 * Gathers bytes until a NUL, the sender's closing or a stall settles the message. Once state_ has
 * left Reading, the three public calls just return it; before that, complete() and drop() make the
 * single transition and empty the buffer.
 */
#include "shell/InstanceMessageReader.h"

#include <QStringDecoder>

namespace orvane {

InstanceMessageReader::State InstanceMessageReader::read(const QByteArray& bytes)
{
    if (state_ != State::Reading)
        return state_;
    bytes_.append(bytes);
    const qsizetype end = bytes_.indexOf('\0');
    // Looked for before the size check: 8192 bytes and their NUL make 8193 in the buffer, yet the
    // message itself fits.
    if (end >= 0)
        return complete(bytes_.left(end));
    if (bytes_.size() > maxBytes)
        return drop(QStringLiteral("longer than %1 bytes").arg(maxBytes));
    return state_;
}

InstanceMessageReader::State InstanceMessageReader::finish()
{
    if (state_ != State::Reading)
        return state_;
    return complete(bytes_);
}

InstanceMessageReader::State InstanceMessageReader::giveUp()
{
    if (state_ != State::Reading)
        return state_;
    return drop(QStringLiteral("the sender stalled"));
}

InstanceMessageReader::State InstanceMessageReader::complete(const QByteArray& bytes)
{
    // Still needed after read()'s own check, since one piece can bring an overlong message
    // together with its NUL.
    if (bytes.size() > maxBytes)
        return drop(QStringLiteral("longer than %1 bytes").arg(maxBytes));
    // Stateless makes a character cut off at the end an error instead of waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return drop(QStringLiteral("not UTF-8"));
    message_ = std::move(text);
    bytes_.clear();
    state_ = State::Complete;
    return state_;
}

InstanceMessageReader::State InstanceMessageReader::drop(const QString& reason)
{
    dropReason_ = reason;
    bytes_.clear();
    state_ = State::Dropped;
    return state_;
}

} // namespace orvane
