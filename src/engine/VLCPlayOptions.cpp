/*
 * Turns a stream's address, a stored user agent and a play option into the option texts and
 * addresses libvlc is given. The load methods write their entries through one text builder, and an
 * address given as a referrer or origin is reduced first, so its query and user information stay
 * out of the header. A play option's HTTP entries split in two: withCredentials() moves Basic
 * credentials into the address, while forOption() skips them and turns the rest into media
 * options. Nothing here keeps state, so calls may come in any order.
 */
#include "engine/VLCPlayOptions.h"

#include "core/net/WebURL.h"
#include "engine/NetworkStreamURL.h"

namespace orvane {

namespace {

// Ten seconds of network cache. libvlc reads media options without the leading "--".
const QString networkCaching = QStringLiteral(":network-caching=10000");

// Both markers are replaced in one arg() call, so a "%1" or "%20" inside the value stays as it is.
QString option(const char* name, const QString& value)
{
    return QStringLiteral(":%1=%2").arg(QLatin1String(name), value);
}

} // namespace

QString VLCPlayOptions::userAgent(const QString& stored)
{
    // Falls back as a whole: a stored text with a line break is replaced, not trimmed to its
    // usable part.
    if (stored.isEmpty() || !isHeaderValue(stored))
        return productWord;
    return stored;
}

QStringList VLCPlayOptions::instanceArguments(const QString& userAgent, const QString& subtitleFont)
{
    return {
        QStringLiteral("--http-user-agent=") + userAgent,
        QStringLiteral("--freetype-font=") + subtitleFont,
        QStringLiteral("--quiet"),
        // libvlc must leave X11 alone in a Qt program, and the frames go to our own view,
        // where a title over the picture has no place.
        QStringLiteral("--no-xlib"),
        QStringLiteral("--no-video-title-show"),
    };
}

std::optional<QUrl> VLCPlayOptions::playableUrl(const QString& text)
{
    return NetworkStreamURL::parse(text);
}

std::optional<QUrl> VLCPlayOptions::webUrl(const QString& text)
{
    // The parse alone also passes stream addresses of other schemes, so the scheme is checked
    // after it.
    const std::optional<QUrl> url = NetworkStreamURL::parse(text);
    if (!url || !weburl::isWeb(*url))
        return std::nullopt;
    return url;
}

QString VLCPlayOptions::referrer(const QUrl& url)
{
    // The path stays: host, path /a and query t=1 give scheme, host and /a. Full encoding leaves
    // plain ASCII without raw spaces or line breaks, so the result fits a header without a further
    // check.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

QString VLCPlayOptions::origin(const QUrl& url)
{
    // Dropping the path as well leaves scheme, host and, when the address names one, the port.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

bool VLCPlayOptions::isHeaderValue(const QString& value)
{
    // A line break would end the header line and let the rest of the value start another; a NUL
    // would cut the text short where it is read as a C string.
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')) &&
           !value.contains(QChar(0));
}

QStringList VLCPlayOptions::forLoad(const QUrl& url, const QString& userAgent)
{
    // The user agent goes in as given; userAgent() is the method that filters it.
    return {option("http-user-agent", userAgent), option("http-referrer", referrer(url)),
            option("http-origin", origin(url)), networkCaching};
}

QStringList VLCPlayOptions::forOption(const QUrl& url, const QString& userAgent,
                                      const PlayerOption& playOption)
{
    QStringList options;
    bool anyHeader = false;
    for (auto entry = playOption.http.cbegin(); entry != playOption.http.cend(); ++entry) {
        // Credentials travel as the URL's user information (withCredentials()).
        if (entry.key().compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0)
            continue;
        // Set before the conversion, so an entry httpOption() refuses still counts as a header and
        // keeps the defaults out. An option holding just an Authorization entry never gets here
        // and is loaded like a plain one.
        anyHeader = true;
        if (const std::optional<QString> text = httpOption(entry.key(), entry.value()))
            options.append(*text);
    }
    if (!anyHeader)
        return forLoad(url, userAgent);
    options.append(networkCaching);
    return options;
}

QUrl VLCPlayOptions::withCredentials(const QUrl& url, const PlayerOption& playOption)
{
    // User information is used for HTTP access alone; an address of another scheme keeps what it
    // has.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return url;
    for (auto entry = playOption.http.cbegin(); entry != playOption.http.cend(); ++entry) {
        // The first entry of this name decides: every path below it returns.
        if (entry.key().compare(QLatin1String("authorization"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = entry.value().trimmed();
        if (!value.startsWith(QLatin1String("Basic "), Qt::CaseInsensitive))
            return url;
        // Six is the length of "Basic ". A decoding error gives an empty array, which has no colon
        // and so leaves the address unchanged below.
        const QByteArray pair = QByteArray::fromBase64(value.mid(6).trimmed().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
        // Split at the first colon, since a password may hold more of them: "a:b:c" is user "a"
        // with password "b:c".
        const qsizetype colon = pair.indexOf(':');
        if (colon < 0)
            return url;
        QUrl signedIn = url;
        // Decoded mode takes a percent sign in the name or password literally instead of as the
        // start of an escape.
        signedIn.setUserName(QString::fromUtf8(pair.left(colon)), QUrl::DecodedMode);
        signedIn.setPassword(QString::fromUtf8(pair.mid(colon + 1)), QUrl::DecodedMode);
        return signedIn;
    }
    return url;
}

QStringList VLCPlayOptions::forStartTime(const QUrl& url, const QString& userAgent, quint64 startTime)
{
    // A start of 90 adds ":start-time=90" after these; 0 adds nothing, as playing begins there
    // anyway.
    QStringList options{option("http-user-agent", userAgent), option("http-referrer", referrer(url)),
                        networkCaching};
    // As a media option the start also holds for a stream that is not seekable yet when
    // playing begins.
    if (startTime > 0)
        options.append(option("start-time", QString::number(startTime)));
    return options;
}

QList<QUrl> VLCPlayOptions::audioSlaves(const PlayerOption& playOption)
{
    QList<QUrl> slaves;
    for (const PlayerSourceModel& source : playOption.source) {
        if (source.type != PlayerSourceModel::audioType)
            continue;
        // A source whose address does not parse is left out, so positions in the result need not
        // match those in the option.
        if (const std::optional<QUrl> url = playableUrl(source.url))
            slaves.append(*url);
    }
    return slaves;
}

std::optional<QString> VLCPlayOptions::httpOption(const QString& name, const QString& value)
{
    // Checked before the name, so the user agent, which goes in unchanged, can rely on it.
    if (!isHeaderValue(value))
        return std::nullopt;
    const QString key = name.toLower();
    if (key == QStringLiteral("user-agent"))
        return option("http-user-agent", value);
    if (key == QStringLiteral("referrer") || key == QStringLiteral("referer")) {
        // Parsed and reduced like the stream's own address, so a query in the given referrer is
        // not sent either.
        const std::optional<QUrl> url = webUrl(value);
        return url ? std::optional(option("http-referrer", referrer(*url))) : std::nullopt;
    }
    if (key == QStringLiteral("origin")) {
        const std::optional<QUrl> url = webUrl(value);
        return url ? std::optional(option("http-origin", origin(*url))) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace orvane
