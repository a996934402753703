/*
 * Keeps a handful of unrelated preferences, each under its own key, and formats byte counts for
 * display. A getter asks the preference store every time and supplies a default when nothing
 * usable is stored; a setter only writes. The change signal comes back by way of the store: its
 * notice for a key reaches the callback that the constructor registered with watch. The default
 * user agent is the one value held in the object, put together once from the version passed in.
 */
#include "settings/OtherSettings.h"

#include "core/platform/FormatFixed.h"
#include "orvane/BuildInfo.h"

namespace orvane {

namespace {

const QString kPictureQuality = QStringLiteral("app.picture.quality");
const QString kUserAgent = QStringLiteral("app.http.user-agent");
const QString kCheckUpdateStartup = QStringLiteral("app.check-update-startup");
const QString kCheckUpdateUrl = QStringLiteral("app.check-update-url");
const QString kEnableAD = QStringLiteral("app.ad.enable");
const QString kDanmakuBaseAddress = QStringLiteral("app.danmaku.base-url");

// Nothing reads the update feed yet; the address only has to be a stable default.
const QString kDefaultUpdateUrl = QStringLiteral("https://updates.orvane.example/appcast.xml");

} // namespace

OtherSettings::OtherSettings(UserDefaults& defaults, const QString& appVersion, QObject* parent)
    : SettingsStore(defaults, parent)
    , defaultUserAgent_(QStringLiteral("Orvane/") + appVersion)
{
    // The setters emit nothing themselves, so a key left out here would still be stored and read,
    // but bindings on its property would not refresh.
    watch(kPictureQuality, &OtherSettings::pictureQualityChanged);
    watch(kUserAgent, &OtherSettings::httpUserAgentChanged);
    watch(kCheckUpdateStartup, &OtherSettings::checkUpdateStartupChanged);
    watch(kCheckUpdateUrl, &OtherSettings::checkUpdateUrlChanged);
    watch(kEnableAD, &OtherSettings::enableADChanged);
    watch(kDanmakuBaseAddress, &OtherSettings::danmakuBaseAddressChanged);
}

OtherSettings& OtherSettings::shared()
{
    return sharedInstance<OtherSettings>();
}

QString OtherSettings::defaultAppVersion()
{
    return QString::fromLatin1(buildinfo::version);
}

PictureQuality OtherSettings::pictureQuality() const
{
    return readEnum(kPictureQuality, PictureQuality::Normal);
}

void OtherSettings::setPictureQuality(PictureQuality value)
{
    writeEnum(kPictureQuality, value);
}

QString OtherSettings::httpUserAgent() const
{
    // The fallback is not written back, so an unset user agent takes on the new version after an
    // upgrade, while a stored one stays as it was.
    return readString(kUserAgent, defaultUserAgent_);
}

void OtherSettings::setHttpUserAgent(const QString& value)
{
    write(kUserAgent, value);
}

bool OtherSettings::checkUpdateStartup() const
{
    return readBool(kCheckUpdateStartup, false);
}

void OtherSettings::setCheckUpdateStartup(bool value)
{
    write(kCheckUpdateStartup, value);
}

QString OtherSettings::checkUpdateUrl() const
{
    return readString(kCheckUpdateUrl, kDefaultUpdateUrl);
}

void OtherSettings::setCheckUpdateUrl(const QString& value)
{
    write(kCheckUpdateUrl, value);
}

bool OtherSettings::enableAD() const
{
    return readBool(kEnableAD, false);
}

void OtherSettings::setEnableAD(bool value)
{
    write(kEnableAD, value);
}

QString OtherSettings::danmakuBaseAddress() const
{
    return readString(kDanmakuBaseAddress, QString());
}

void OtherSettings::setDanmakuBaseAddress(const QString& value)
{
    write(kDanmakuBaseAddress, value);
}

QString formatFileSize(qint64 bytes)
{
    constexpr qint64 kilo = 1024;
    constexpr qint64 mega = kilo * 1024;
    constexpr qint64 giga = mega * 1024;
    const double count = double(bytes);
    // The limits are compared as integers, and a count equal to a limit moves on to the next unit:
    // 1023 stays in bytes, 1024 becomes 1.0 KB and 1572864 becomes 1.50 MB. A negative count also
    // ends here, as bytes.
    if (bytes < kilo)
        return formatFixed(count, 0) + QStringLiteral(" B");
    if (bytes < mega)
        return formatFixed(count / 1024, 1) + QStringLiteral(" KB");
    if (bytes < giga)
        return formatFixed(count / 1024 / 1024, 2) + QStringLiteral(" MB");
    return formatFixed(count / 1024 / 1024 / 1024, 2) + QStringLiteral(" GB");
}

} // namespace orvane

#include "moc_OtherSettings.cpp"
