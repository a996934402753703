/*
 * Checks the message framing in both directions. Bytes cut at awkward places must still give whole
 * messages, a length over the limit must make the codec refuse further input, and encoding must
 * give exact bytes. Input for decoding comes from frame(), not from encode(), so an error shared
 * by both directions cannot hide itself. A codec keeps unfinished bytes between feeds, so each
 * case starts with a new one.
 */
#include "peer/BonjourProtocol.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Type and body length go out as 4 bytes each, lowest byte first, then the body: frame(1, "x") is
// 01 00 00 00 01 00 00 00 78.
QByteArray frame(quint32 type, const QByteArray& body)
{
    QByteArray bytes;
    for (const quint32 field : {type, quint32(body.size())}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((field >> shift) & 0xff));
    }
    return bytes + body;
}

TEST(BonjourProtocol, DecodesWholeMessagesHoweverTheBytesArrive)
{
    const FramedMessage url{MessageType::url, "http://h/a"};
    const FramedMessage empty{MessageType::unknown, {}};
    struct Case
    {
        const char* what;
        QList<QByteArray> feeds;
        // Messages out after each feed.
        QList<QList<FramedMessage>> expected;
    };
    const QByteArray two = frame(1, "http://h/a") + frame(0, {});
    // Type 7 decodes as unknown with its body kept, so a type the codec does not know cannot throw
    // the stream out of step.
    const QByteArray seven = frame(7, "body");
    const std::vector<Case> cases{
        {"two messages in one feed", {two}, {{url, empty}}},
        {"a header split 3 + 5", {seven.left(3), seven.mid(3)}, {{}, {{MessageType::unknown, "body"}}}},
        {"length 0 then another",
         {frame(1, {}) + frame(1, "x")},
         {{{MessageType::url, {}}, {MessageType::url, "x"}}}},
        {"a body over two feeds",
         {frame(1, "http://h/a").left(12), frame(1, "http://h/a").mid(12)},
         {{}, {url}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BonjourProtocol codec;
        for (qsizetype i = 0; i < c.feeds.size(); ++i)
            EXPECT_EQ(codec.feed(c.feeds[i]), c.expected[i]);
        EXPECT_EQ(codec.buffered(), 0);
    }

    // One byte at a time: each message once its last byte is in.
    BonjourProtocol codec;
    QList<FramedMessage> out;
    for (const char byte : two)
        out += codec.feed(QByteArray(1, byte));
    EXPECT_EQ(out, (QList<FramedMessage>{url, empty}));
}

TEST(BonjourProtocol, RefusesALengthOverTheLimitInsteadOfWaitingForIt)
{
    BonjourProtocol codec;
    // A body of exactly maxLength must still pass.
    EXPECT_EQ(codec.feed(frame(1, QByteArray(BonjourProtocol::maxLength, 'a'))).size(), 1);
    // Bytes 4 to 7 hold the length, so 01 00 01 00 reads as 1 + 65,536.
    QByteArray header = frame(1, {});
    header[4] = char(0x01);
    header[5] = char(0x00);
    header[6] = char(0x01); // 65,537
    EXPECT_TRUE(codec.feed(header + "more").isEmpty());
    EXPECT_TRUE(codec.isRefused());
    EXPECT_TRUE(codec.feed(frame(1, "x")).isEmpty());
    EXPECT_EQ(codec.buffered(), 0);
}

TEST(BonjourProtocol, Encodes)
{
    EXPECT_EQ(BonjourProtocol::encode("abc", MessageType::url),
              QByteArray::fromHex("0100000003000000616263"));
    // Without a type, 0 is written.
    EXPECT_EQ(BonjourProtocol::encode("abc", std::nullopt), QByteArray::fromHex("0000000003000000616263"));
    EXPECT_FALSE(BonjourProtocol::encode(QByteArray(BonjourProtocol::maxLength + 1, 'a'), MessageType::url));
    EXPECT_EQ(BonjourProtocol::label(), QStringLiteral("BonjourProtocol"));
    EXPECT_EQ(messageTypeFromRaw(1), MessageType::url);
    EXPECT_EQ(messageTypeFromRaw(0), MessageType::unknown);
    EXPECT_FALSE(messageTypeFromRaw(2));
}

} // namespace
} // namespace orvane
