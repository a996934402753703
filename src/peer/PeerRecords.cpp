/*
 * Turns what is reported about a peer into values the app can hold and show. TXT records come in
 * through fromWire() or fromEntries(), which both keep only entries of 1 to 255 bytes; toWire()
 * relies on that for its length byte, and text() searches the entries by key. BonjourServiceModel
 * fills its version, note and platform through text(). Failures end as text: describeFailure()
 * unpacks an exception into its description.
 */
#include "peer/PeerRecords.h"

#include <QStringDecoder>

namespace orvane {

namespace {

struct PlatformNames
{
    ServicePlatform platform;
    const char* raw;
    const char* icon;
};

// namesOf() falls back to the last row, so unknown has to stay last.
constexpr std::array<PlatformNames, 6> platformNames{{
    {ServicePlatform::macOS, "macos", "desktopcomputer"},
    {ServicePlatform::iOS, "ios", "iphone"},
    {ServicePlatform::windows, "windows", "pc"},
    {ServicePlatform::linux_, "linux", "server.rack"},
    {ServicePlatform::android, "android", "smartphone"},
    {ServicePlatform::unknown, "unknown", "questionmark.circle"},
}};

const PlatformNames& namesOf(ServicePlatform platform)
{
    for (const auto& names : platformNames) {
        if (names.platform == platform)
            return names;
    }
    return platformNames.back();
}

} // namespace

QString rawValue(ServicePlatform platform)
{
    return QString::fromLatin1(namesOf(platform).raw);
}

std::optional<ServicePlatform> servicePlatformFromRaw(const QString& raw)
{
    // Unlisted text gives nothing, while "unknown" is a match of its own; BonjourServiceModel
    // turns both into unknown.
    for (const auto& names : platformNames) {
        if (raw == QLatin1String(names.raw))
            return names.platform;
    }
    return std::nullopt;
}

QString iconName(ServicePlatform platform)
{
    return QString::fromLatin1(namesOf(platform).icon);
}

// code_ is declared before what_, so it is already set when errorDescription() reads it here;
// swapping the members would break that.
NetworkError::NetworkError(Code code)
    : code_(code)
    , what_(errorDescription().toUtf8())
{}

QString NetworkError::errorDescription() const
{
    switch (code_) {
    case notConnected:
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "未建立连接"));
    case cancelled:
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "连接被取消"));
    case timeout:
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "连接超时"));
    case invalidEndpoint:
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "无效的服务端点"));
    }
    return {};
}

QString errorDescription(KeepAliveError error)
{
    switch (error) {
    case KeepAliveError::timeout:
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "保活超时"));
    case KeepAliveError::sendFailed:
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "发送保活消息失败"));
    }
    return {};
}

TxtRecord TxtRecord::fromWire(const QByteArray& bytes)
{
    TxtRecord record;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // Through quint8, since a signed char would turn a length of 200 into -56.
        const auto length = static_cast<quint8>(bytes[at]);
        ++at;
        // A length that runs past the end is a truncated record: keep what came whole.
        if (length > bytes.size() - at)
            break;
        // Zero-length strings are dropped. The bytes 3 "a=b" 5 "x" give the one entry "a=b": 5
        // exceeds the 1 byte left, so the loop ends there.
        if (length > 0)
            record.entries_.append(bytes.mid(at, length));
        at += length;
    }
    return record;
}

TxtRecord TxtRecord::fromEntries(const QList<QByteArray>& entries)
{
    TxtRecord record;
    for (const QByteArray& entry : entries) {
        // One length byte counts to 255 at most, so a longer entry is cut there.
        if (!entry.isEmpty())
            record.entries_.append(entry.left(255));
    }
    return record;
}

QByteArray TxtRecord::toWire() const
{
    QByteArray wire;
    for (const QByteArray& entry : entries_) {
        wire.append(static_cast<char>(entry.size()));
        wire.append(entry);
    }
    return wire;
}

std::optional<QString> TxtRecord::text(const QByteArray& key) const
{
    // The first entry for a key counts; later ones are ignored, as DNS-SD readers do.
    for (const QByteArray& entry : entries_) {
        // Only the first "=" splits, so "note=a=b" holds "a=b", and "note=" holds an empty text
        // rather than nothing.
        const qsizetype equals = entry.indexOf('=');
        const QByteArray entryKey = equals < 0 ? entry : entry.left(equals);
        if (entryKey.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        if (equals < 0)
            return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() does its work when it is converted to a QString, so hasError() tells something
        // only after this line.
        QString value = decoder.decode(entry.mid(equals + 1));
        if (decoder.hasError())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

BonjourServiceModel::BonjourServiceModel(QString name, ServiceEndpoint endpoint,
                                         const std::optional<TxtRecord>& txtRecord)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , endpoint(std::move(endpoint))
{
    if (!txtRecord)
        return;
    version = txtRecord->text("version");
    note = txtRecord->text("note");
    if (const auto platformText = txtRecord->text("platform"))
        platform = servicePlatformFromRaw(*platformText).value_or(ServicePlatform::unknown);
}

// The two typed handlers must come before std::exception, their base, or they would not be
// reached. `failure` must not be null, as std::rethrow_exception() requires.
QString describeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const NetworkError& error) {
        return error.errorDescription();
    } catch (const PeerLinkError& error) {
        return error.errorDescription();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace orvane
