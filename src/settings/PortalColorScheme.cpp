#include "settings/PortalColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace orvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Long enough for a portal that is started on demand, short enough not to stall start-up.
constexpr int kReadTimeoutMs = 1000;

// The portal wraps the value in one or two variants depending on its version.
// 1 means "prefer dark", 2 "prefer light", 0 "no preference".
ColorScheme schemeFromValue(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint preference = value.toUInt(&ok);
    return ok && preference == 2 ? ColorScheme::Light : ColorScheme::Dark;
}

} // namespace

PortalColorScheme::PortalColorScheme(QObject* parent)
    : SystemColorScheme(parent)
    , current_(read())
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
}

ColorScheme PortalColorScheme::read()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ColorScheme::Dark;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kGroup << kKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReadTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return ColorScheme::Dark;
    return schemeFromValue(reply.arguments().constFirst());
}

void PortalColorScheme::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kGroup || key != kKey)
        return;
    const ColorScheme scheme = schemeFromValue(value.variant());
    if (scheme == current_)
        return;
    current_ = scheme;
    Q_EMIT changed();
}

} // namespace orvane

#include "moc_PortalColorScheme.cpp"

// Header-only SystemColorScheme, which PortalColorScheme.h includes.
#include "moc_SystemColorScheme.cpp"
