/*
 * Turns generic play options or HTTP request headers into options for libmpv, dropping or refusing
 * what must not get through. Request headers are first renamed to generic keys, then pass through
 * the allow-list, which itself works on the result of the general conversion. The authorization
 * checks therefore apply on each of these paths. The functions share no changing state, and log
 * lines replace credential values.
 */
#include "engine/MPVPlayOptions.h"

#include "core/platform/Log.h"
#include "engine/NetworkStreamURL.h"

#include <QStringList>
#include <algorithm>

namespace orvane {

namespace {

const QString authHeaderKey = QStringLiteral("http-auth-header");
const QString headerFieldsKey = QStringLiteral("http-header-fields");
const QString lavfOptionsKey = QStringLiteral("demuxer-lavf-o");
const QString usernameKey = QStringLiteral("http-username");
const QString passwordKey = QStringLiteral("http-password");
const QString audioFileKey = QStringLiteral("audio-file");

// The two header entries count as credentials because convert() copies the authorization value
// into them.
bool isCredentialKey(const QString& key)
{
    static const QStringList keys{usernameKey, passwordKey, authHeaderKey, headerFieldsKey, lavfOptionsKey};
    return keys.contains(key);
}

// A comma separates entries in the list options, and a line break ends a header line. Spliced in
// unchecked, "abc,X-Other: 1" would become two entries instead of one value.
bool fitsListOption(const QString& value)
{
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')) &&
           !value.contains(QLatin1Char(','));
}

} // namespace

bool MPVPlayOptions::holdsControlCharacter(const QString& text)
{
    // C0, DEL and the C1 controls, among them U+0085, a line break to some readers.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString MPVPlayOptions::describe(const QVariantMap& options)
{
    QStringList parts;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        // Redaction goes by key alone, as in "{http-username = <redacted>; start = 10}"; values
        // under other keys are printed as they are.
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
        // The two header entries are never taken from the input: they could carry any header
        // (a cookie) or demuxer option. They exist only when built from a valid header below.
        if (key == QStringLiteral("http-auth-type") || key == usernameKey || key == passwordKey ||
            key == authHeaderKey || key == headerFieldsKey || key == lavfOptionsKey)
            continue;
        result.insert(key, it.value());
    }
    // Read from the input, since the loop above kept this key out of the result. "Basic abc" gives
    // "Authorization: Basic abc" in one entry and "headers=Authorization: Basic abc" in the other.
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
    // Presence decides, not content: an empty password still completes the pair, while a user name
    // alone is dropped.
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
    // convert() makes the two header entries only from a valid "http-auth-header".
    const QVariantMap converted = convert(generic);
    static const QStringList allowed{QStringLiteral("user-agent"),
                                     QStringLiteral("referrer"),
                                     QStringLiteral("start"),
                                     audioFileKey,
                                     headerFieldsKey,
                                     lavfOptionsKey};

    QVariantMap result;
    for (auto it = converted.cbegin(); it != converted.cend(); ++it) {
        // Working on the text form means that a value with no text form ends up empty and is
        // refused below, and that the result holds only strings.
        QString value = it.value().toString();
        // An extra audio track is played like the video: only from a network stream.
        if (it.key() == audioFileKey) {
            // Text that does not parse as a network stream becomes empty, which the check below
            // refuses. On success the engine's text of the parsed URL is passed on, not the
            // caller's spelling.
            const std::optional<QUrl> url = NetworkStreamURL::parse(value);
            value = url ? NetworkStreamURL::engineText(*url) : QString();
        }
        // User name and password survive convert() as a pair but are not on the list, so they stop
        // here.
        if (!allowed.contains(it.key()) || value.isEmpty() || holdsControlCharacter(value)) {
            ORVX_LOG(QStringLiteral("MPVPlayOptions::allowedForInternalURL()"),
                     QStringLiteral("refused play option %1").arg(it.key()));
            continue;
        }
        result.insert(it.key(), value);
    }
    return result;
}

QVariantMap MPVPlayOptions::forRequestHeaders(const QMap<QString, QString>& headers)
{
    // Names are lower case because the lookup lowers each header name first. The header's
    // "referer" becomes the option's "referrer".
    static const QMap<QString, QString> generic{{QStringLiteral("authorization"), authHeaderKey},
                                                {QStringLiteral("user-agent"), QStringLiteral("user-agent")},
                                                {QStringLiteral("referer"), QStringLiteral("referrer")}};
    QVariantMap named;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // An unknown name yields an empty string, which marks the header as one to drop.
        const QString key = generic.value(it.key().toLower());
        if (key.isEmpty()) {
            ORVX_LOG(QStringLiteral("MPVPlayOptions::forRequestHeaders()"),
                     QStringLiteral("dropped request header %1").arg(it.key()));
            continue;
        }
        // Names differing only in case are separate entries in the input but share one key here,
        // so the later in map order wins: "user-agent" sorts after "User-Agent" and replaces it.
        named.insert(key, it.value());
    }
    return named.isEmpty() ? QVariantMap() : allowedForInternalURL(named);
}

} // namespace orvane
