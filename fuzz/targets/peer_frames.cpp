// Framed peer-link messages, arriving in pieces of any size.
//
// Input: the first byte seeds the piece sizes; the rest is the byte stream.
// Properties: no crash; no message body over the limit; the decoder holds at most one header
// and one body's worth of bytes; after a refused length nothing more is decoded; fed whole or
// in pieces, the same messages come out; each message re-encodes to the bytes it came from.

#include "FuzzTarget.h"

#include "peer/BonjourProtocol.h"

ORVANE_FUZZ_TARGET(peer_frames)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    const int seed = input.takeByte();
    const QByteArray stream = input.rest();

    BonjourProtocol pieces;
    QList<FramedMessage> fromPieces;
    qsizetype at = 0;
    int step = 0;
    while (at < stream.size()) {
        const qsizetype piece = 1 + (seed * 31 + step++ * 17) % 4096;
        fromPieces += pieces.feed(stream.mid(at, piece));
        at += piece;
        fuzz::check(pieces.buffered() <= BonjourProtocol::Header::encodedSize + BonjourProtocol::maxLength,
                    "at most one message is held");
    }
    BonjourProtocol whole;
    const QList<FramedMessage> fromWhole = whole.feed(stream);
    fuzz::check(fromWhole == fromPieces, "pieces decode as the whole stream does");
    fuzz::check(whole.isRefused() == pieces.isRefused(), "pieces refuse as the whole stream does");
    if (whole.isRefused())
        fuzz::check(whole.feed(*BonjourProtocol::encode("x", MessageType::url)).isEmpty(),
                    "nothing is decoded after a refused length");
    qsizetype consumed = 0;
    for (const FramedMessage& message : fromWhole) {
        fuzz::check(message.body.size() <= qsizetype(BonjourProtocol::maxLength), "no body over the limit");
        const std::optional<QByteArray> again = BonjourProtocol::encode(message.body, message.type);
        fuzz::check(again.has_value(), "a decoded message encodes");
        // The kind byte of an unknown type reads back as 0: compare the length and body.
        fuzz::check(again->mid(4) == stream.mid(consumed + 4, again->size() - 4), "re-encodes to its bytes");
        consumed += again->size();
    }
    return 0;
}
