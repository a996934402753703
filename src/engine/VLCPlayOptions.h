#pragma once

#include "engine/PlayerOption.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane {

// The option texts the libvlc engine hands to libvlc: the arguments of its libvlc instance
// and the options of each loaded media.
//
// The server's token travels in the query of a stream URL, so the Referer carries the URL
// without its query (and without user-info) and the Origin only scheme, host and port.
// Header values holding a line break are refused, so no option can add header lines.
class VLCPlayOptions
{
public:
    static inline const QString productWord = QStringLiteral("Orvane");

    // The stored user agent, or the product word when it is empty or unusable as a header.
    static QString userAgent(const QString& stored);

    // The arguments of the libvlc instance, in order.
    static QStringList instanceArguments(const QString& userAgent, const QString& subtitleFont);

    // The URL of a network stream (NetworkStreamURL), or nothing for any other text.
    static std::optional<QUrl> playableUrl(const QString& text);
    // The URL of an http or https location, or nothing for any other text.
    static std::optional<QUrl> webUrl(const QString& text);

    static QString referrer(const QUrl& url);
    static QString origin(const QUrl& url);
    // True when `value` may go into a header: no CR, LF or NUL.
    static bool isHeaderValue(const QString& value);

    // Options of a plain load: user agent, referrer, origin and the network cache.
    static QStringList forLoad(const QUrl& url, const QString& userAgent);
    // Options of a load with a play option: the option's HTTP entries, or the three of a
    // plain load when it has none, then the network cache. Audio sources are not options:
    // see audioSlaves().
    static QStringList forOption(const QUrl& url, const QString& userAgent, const PlayerOption& option);
    // Options of a load at a start time: user agent, referrer, the network cache and, for
    // a start after 0, the start time.
    static QStringList forStartTime(const QUrl& url, const QString& userAgent, quint64 startTime);

    // The network stream URLs of the option's audio sources (type 2), in order.
    static QList<QUrl> audioSlaves(const PlayerOption& option);

    // `url` with the user and password of the option's Basic "Authorization" entry as its
    // user information, which libvlc's HTTP access sends as that header (libvlc takes no
    // Authorization option). Unchanged for another scheme or entry. The result carries a
    // secret: it stays in this process and is never logged.
    static QUrl withCredentials(const QUrl& url, const PlayerOption& option);

    // One HTTP entry of a play option as a media option; nothing for a name that is not
    // "user-agent", "referrer" (or "referer") or "origin", in any case, or for a refused value.
    static std::optional<QString> httpOption(const QString& name, const QString& value);
};

} // namespace orvane
