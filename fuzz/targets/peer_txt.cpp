// A TXT record as a found peer's advertisement carries it, into the record builder.
//
// Input: the TXT record's wire bytes.
// Properties: no crash; the record's wire form reads back to the same entries; the platform is
// "unknown" unless the "platform" value is exactly one of the raw values; version and note are
// present only for keys with "=" and a UTF-8 value.

#include "FuzzTarget.h"

#include "peer/PeerRecords.h"

ORVANE_FUZZ_TARGET(peer_txt)
{
    using namespace orvane;
    const TxtRecord txt =
        TxtRecord::fromWire(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    fuzz::check(TxtRecord::fromWire(txt.toWire()).entries() == txt.entries(), "the wire form reads back");

    const BonjourServiceModel record(QStringLiteral("peer"), ServiceEndpoint{}, txt);
    const std::optional<QString> platform = txt.text("platform");
    const std::optional<ServicePlatform> named = platform ? servicePlatformFromRaw(*platform) : std::nullopt;
    fuzz::check(record.platform == named.value_or(ServicePlatform::unknown), "the platform is named exactly",
                platform.value_or(QString()));
    fuzz::check(record.version == txt.text("version") && record.note == txt.text("note"), "version and note");
    if (record.version)
        fuzz::check(!record.version->contains(QChar::ReplacementCharacter) ||
                        txt.toWire().contains("\xef\xbf\xbd"),
                    "a version is decoded without replacement", *record.version);
    fuzz::check(record.connectionState == ServiceConnectionState::disconnected(),
                "a new record is disconnected");
    return 0;
}
