// Messages of later starts to the running app, over its local socket, in the pieces in which
// they arrive (InstanceMessageReader).
//
// Input: one byte that cuts the rest into pieces (the size of each piece is taken in turn
// from it), one byte that says how the sender ends (closing, stalling or neither), then the
// bytes sent.
// Properties: no crash; one connection decides once (one message → at most one action);
// a taken message is valid UTF-8 of at most the limit, holds no NUL and is what the sender
// wrote before its first NUL (or all it wrote, when it closed); more bytes change nothing.

#include "FuzzTarget.h"

#include "shell/InstanceMessageReader.h"

#include <QStringDecoder>

ORVANE_FUZZ_TARGET(instance_messages)
{
    using namespace orvane;
    using State = InstanceMessageReader::State;
    fuzz::FuzzInput input(data, size);
    const int pieceSeed = input.takeByte();
    const int ending = input.takeByte() % 3;
    const QByteArray sent = input.rest();

    InstanceMessageReader reader;
    int decisions = 0;
    const auto observe = [&](State before, State after) {
        if (before == State::Reading && after != State::Reading)
            ++decisions;
        fuzz::check(before == State::Reading || after == before, "a decision is final");
    };
    qsizetype at = 0;
    for (int piece = 0; at < sent.size(); ++piece) {
        const qsizetype length = 1 + ((pieceSeed * (piece + 7)) % 4099);
        const State before = reader.state();
        observe(before, reader.read(sent.mid(at, length)));
        at += length;
    }
    const State before = reader.state();
    if (ending == 0)
        observe(before, reader.finish());
    else if (ending == 1)
        observe(before, reader.giveUp());
    fuzz::check(decisions <= 1, "one connection decides once");

    if (reader.state() != State::Complete)
        return 0;
    const QString& message = reader.message();
    const qsizetype end = sent.indexOf('\0');
    const QByteArray expected = end >= 0 ? sent.left(end) : sent;
    fuzz::check(end >= 0 || ending == 0, "a message without its end is taken only when the sender closed");
    fuzz::check(expected.size() <= InstanceMessageReader::maxBytes, "a taken message is within the limit");
    fuzz::check(!message.contains(QChar(0)), "a taken message holds no NUL");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(expected);
    fuzz::check(!decoder.hasError() && decoded == message, "a taken message is what was sent, as UTF-8");
    return 0;
}
