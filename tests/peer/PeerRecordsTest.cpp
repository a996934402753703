/*
 * Checks the value types behind peer discovery: the service record, the TXT record it is filled
 * from, the platform names, the connection state and the error texts. A TXT record is built from
 * entries or wire bytes, and the service record takes its version, note and platform from it. No
 * network or event loop is involved, and the tests share only a fixed endpoint, so they can run in
 * any order.
 */
#include "peer/PeerRecords.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

ServiceEndpoint someEndpoint()
{
    return {QStringLiteral("Living room"), QStringLiteral("_orvane._tcp"), QStringLiteral("local"), 2};
}

// No TXT record at all is a valid input: the optional fields stay unset and the platform falls
// back to unknown, which has an icon of its own.
TEST(PeerRecords, RecordWithoutTxtHasOnlyDefaults)
{
    const BonjourServiceModel record(QStringLiteral("Living room"), someEndpoint(), std::nullopt);
    EXPECT_EQ(record.name, QStringLiteral("Living room"));
    EXPECT_EQ(record.endpoint.interfaceIndex, 2u);
    EXPECT_FALSE(record.version);
    EXPECT_FALSE(record.note);
    EXPECT_EQ(record.platform, ServicePlatform::unknown);
    EXPECT_EQ(iconName(record.platform), QStringLiteral("questionmark.circle"));
    EXPECT_EQ(record.connectionState, ServiceConnectionState::disconnected());
}

// The id is made for each record and not derived from the name or endpoint, so equal content does
// not give equal ids.
TEST(PeerRecords, TwoRecordsOfOneEndpointDifferInId)
{
    const BonjourServiceModel a(QStringLiteral("x"), someEndpoint(), std::nullopt);
    const BonjourServiceModel b(QStringLiteral("x"), someEndpoint(), std::nullopt);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
}

// Unset and empty are different results here: "version=" gives a version that is an empty text,
// while "version" without the equals sign gives none.
TEST(PeerRecords, TxtRecordFieldsTable)
{
    struct Case
    {
        const char* what;
        QList<QByteArray> entries;
        std::optional<QString> version;
        std::optional<QString> note;
        ServicePlatform platform;
    };
    // Platform values match by exact case, so "Linux" and "macOS" both end as unknown. A value
    // that is not valid UTF-8 drops its own field only: the version beside the broken note is
    // still read. Keys the record does not use, such as "other", are passed over.
    const Case cases[] = {
        {"empty record", {}, std::nullopt, std::nullopt, ServicePlatform::unknown},
        {"linux", {"platform=linux"}, std::nullopt, std::nullopt, ServicePlatform::linux_},
        {"capital Linux", {"platform=Linux"}, std::nullopt, std::nullopt, ServicePlatform::unknown},
        {"capital macOS", {"platform=macOS"}, std::nullopt, std::nullopt, ServicePlatform::unknown},
        {"empty platform", {"platform="}, std::nullopt, std::nullopt, ServicePlatform::unknown},
        {"unknown", {"platform=unknown"}, std::nullopt, std::nullopt, ServicePlatform::unknown},
        {"version without note", {"version=2"}, QStringLiteral("2"), std::nullopt, ServicePlatform::unknown},
        {"empty values are texts", {"version=", "note="}, QString(), QString(), ServicePlatform::unknown},
        {"key without value",
         {"version", "note=hi"},
         std::nullopt,
         QStringLiteral("hi"),
         ServicePlatform::unknown},
        {"invalid UTF-8",
         {"note=\xff\xfe", "version=1"},
         QStringLiteral("1"),
         std::nullopt,
         ServicePlatform::unknown},
        {"UTF-8 note and all fields",
         {"version=2.1", "note=客厅", "platform=android", "other=x"},
         QStringLiteral("2.1"),
         QStringLiteral("客厅"),
         ServicePlatform::android},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BonjourServiceModel record(QStringLiteral("x"), someEndpoint(),
                                         TxtRecord::fromEntries(c.entries));
        // Optionals are compared whole, so an unset field does not pass for an empty text.
        EXPECT_EQ(record.version, c.version);
        EXPECT_EQ(record.note, c.note);
        EXPECT_EQ(record.platform, c.platform);
    }
    EXPECT_EQ(iconName(ServicePlatform::linux_), QStringLiteral("server.rack"));
}

TEST(PeerRecords, TxtWireFormRoundTripsAndSurvivesTruncation)
{
    const TxtRecord record = TxtRecord::fromEntries({"version=2", "platform=linux"});
    // Each entry follows one byte with its length: "version=2" has 9 bytes, hence 0x09, and
    // "platform=linux" has 14, hence 0x0e.
    EXPECT_EQ(record.toWire(), QByteArray("\x09version=2\x0eplatform=linux"));
    EXPECT_EQ(TxtRecord::fromWire(record.toWire()).entries(), record.entries());
    // The length byte of the second entry claims more than is there.
    const TxtRecord cut = TxtRecord::fromWire(QByteArray("\x09version=2\x30plat"));
    // 0x30 claims 48 bytes where 4 are left. The cut entry is dropped and the whole one before it
    // is kept.
    EXPECT_EQ(cut.entries(), QList<QByteArray>{"version=2"});
}

TEST(PeerRecords, PlatformRawValuesAreExact)
{
    // Walks the full list of platforms, so one added there without a matching raw name fails here.
    for (const ServicePlatform platform : allServicePlatforms)
        EXPECT_EQ(servicePlatformFromRaw(rawValue(platform)), platform);
    EXPECT_EQ(rawValue(ServicePlatform::macOS), QStringLiteral("macos"));
    EXPECT_FALSE(servicePlatformFromRaw(QStringLiteral("MacOS")));
    EXPECT_FALSE(servicePlatformFromRaw(QString()));
}

// The failure text is part of the value, and so is the kind of state: a failure with an empty text
// still differs from being disconnected.
TEST(PeerRecords, ConnectionStateEquality)
{
    using S = ServiceConnectionState;
    EXPECT_EQ(S::failed(QStringLiteral("a")), S::failed(QStringLiteral("a")));
    EXPECT_NE(S::failed(QStringLiteral("a")), S::failed(QStringLiteral("b")));
    EXPECT_NE(S::failed(QString()), S::disconnected());
    EXPECT_NE(S::connecting(), S::connected());
}

TEST(PeerRecords, ErrorTextsByteForByte)
{
    EXPECT_EQ(NetworkError(NetworkError::notConnected).errorDescription(), QStringLiteral("未建立连接"));
    EXPECT_EQ(NetworkError(NetworkError::cancelled).errorDescription(), QStringLiteral("连接被取消"));
    EXPECT_EQ(NetworkError(NetworkError::timeout).errorDescription(), QStringLiteral("连接超时"));
    EXPECT_EQ(NetworkError(NetworkError::invalidEndpoint).errorDescription(),
              QStringLiteral("无效的服务端点"));
    // what() has to carry the same words as errorDescription(), as UTF-8 bytes.
    EXPECT_STREQ(NetworkError(NetworkError::cancelled).what(), "连接被取消");
    EXPECT_EQ(errorDescription(KeepAliveError::timeout), QStringLiteral("保活超时"));
    EXPECT_EQ(errorDescription(KeepAliveError::sendFailed), QStringLiteral("发送保活消息失败"));
}

} // namespace
} // namespace orvane
