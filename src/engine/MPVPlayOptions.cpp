#include "engine/MPVPlayOptions.h"

#include "core/platform/Log.h"

#include <QStringList>

namespace orvane {

namespace {

const QString authHeaderKey = QStringLiteral("http-auth-header");
const QString headerFieldsKey = QStringLiteral("http-header-fields");
const QString lavfOptionsKey = QStringLiteral("demuxer-lavf-o");
const QString usernameKey = QStringLiteral("http-username");
const QString passwordKey = QStringLiteral("http-password");

bool isCredentialKey(const QString& key)
{
    static const QStringList keys{usernameKey, passwordKey, authHeaderKey, headerFieldsKey, lavfOptionsKey};
    return keys.contains(key);
}

bool fitsListOption(const QString& value)
{
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')) &&
           !value.contains(QLatin1Char(','));
}

} // namespace

bool MPVPlayOptions::holdsControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString MPVPlayOptions::describe(const QVariantMap& options)
{
    QStringList parts;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QString value =
            isCredentialKey(it.key()) ? QStringLiteral("<redacted>") : it.value().toString();
        parts.append(QStringLiteral("%1 = %2").arg(it.key(), value));
    }
    return QStringLiteral("{") + parts.join(QStringLiteral("; ")) + QStringLiteral("}");
}

QVariantMap MPVPlayOptions::convert(const QVariantMap& generic)
{
    QVariantMap result;
    for (auto it = generic.cbegin(); it != generic.cend(); ++it) {
        const QString& key = it.key();
        if (key == QStringLiteral("http-auth-type") || key == usernameKey || key == passwordKey ||
            key == authHeaderKey)
            continue;
        result.insert(key, it.value());
    }
    // After the plain copy, so that the entries built from the header win.
    if (generic.contains(authHeaderKey)) {
        const QString value = generic.value(authHeaderKey).toString();
        if (fitsListOption(value)) {
            result.insert(headerFieldsKey, QStringLiteral("Authorization: %1").arg(value));
            result.insert(lavfOptionsKey, QStringLiteral("headers=Authorization: %1").arg(value));
        } else {
            ORVX_LOG(QStringLiteral("MPVPlayOptions::convert()"),
                     QStringLiteral("refused an authorization header holding a line break or a comma"));
        }
    }
    if (generic.contains(usernameKey) && generic.contains(passwordKey)) {
        result.insert(usernameKey, generic.value(usernameKey));
        result.insert(passwordKey, generic.value(passwordKey));
    }
    ORVX_LOG(QStringLiteral("MPVPlayOptions::convert()"),
             QStringLiteral("Converted generic options to MPV: %1 -> %2")
                 .arg(describe(generic), describe(result)));
    return result;
}

QVariantMap MPVPlayOptions::allowedForInternalURL(const QVariantMap& generic)
{
    const QVariantMap converted = convert(generic);
    QStringList allowed{QStringLiteral("user-agent"), QStringLiteral("referrer"), QStringLiteral("start"),
                        QStringLiteral("audio-file")};
    if (generic.contains(authHeaderKey))
        allowed << headerFieldsKey << lavfOptionsKey;

    QVariantMap result;
    for (auto it = converted.cbegin(); it != converted.cend(); ++it) {
        const QString value = it.value().toString();
        if (!allowed.contains(it.key()) || holdsControlCharacter(value)) {
            ORVX_LOG(QStringLiteral("MPVPlayOptions::allowedForInternalURL()"),
                     QStringLiteral("refused play option %1").arg(it.key()));
            continue;
        }
        result.insert(it.key(), value);
    }
    return result;
}

} // namespace orvane
