// What a peer writes back on a connection, arriving in pieces of any size.
//
// Input: the first byte seeds the piece sizes; the rest is the stream of reply bytes.
// Properties: no crash; no shown text holds a control character or a line end; a reader
// holds at most one line's worth of bytes; it stops only for a line over the limit, and then
// for good; every complete line within the limit is shown once.

#include "FuzzTarget.h"

#include "peer/ReplyLineReader.h"

ORVANE_FUZZ_TARGET(peer_replies)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    const int seed = input.takeByte();
    const QByteArray stream = input.rest();

    ReplyLineReader reader;
    QStringList shown;
    qsizetype at = 0;
    int step = 0;
    while (at < stream.size()) {
        const qsizetype piece = 1 + (seed * 31 + step++ * 17) % 4096;
        shown += reader.feed(stream.mid(at, piece));
        at += piece;
        fuzz::check(reader.buffered() <= ReplyLineReader::maxLineLength, "at most one line is held");
        if (reader.isOverlong())
            fuzz::check(reader.feed("x\n").isEmpty(), "nothing is read after an overlong line");
    }
    for (const QString& text : shown) {
        for (const QChar c : text)
            fuzz::check(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() >= 0xa0),
                        "no control character", text);
    }
    if (!reader.isOverlong())
        fuzz::check(shown.size() == stream.count('\n'), "every line is shown once");
    return 0;
}
