#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace orvane {

// Generic play options ("http-auth-header", "user-agent", ...) as libmpv options.
class MPVPlayOptions
{
public:
    // "http-auth-header" becomes "http-header-fields" = "Authorization: <value>" and
    // "demuxer-lavf-o" = "headers=Authorization: <value>"; "http-auth-type" is dropped;
    // "http-username" and "http-password" are kept only as a pair; "http-header-fields"
    // and "demuxer-lavf-o" of the input are dropped; every other key is copied. A header
    // value holding CR, LF or "," (it is spliced into list options) gives neither header
    // entry. Logs the conversion without credential values.
    static QVariantMap convert(const QVariantMap& generic);

    // What an internal play URL may set on the file it loads: "user-agent", "referrer",
    // "start", "audio-file" (a network stream URL) and the two header entries made from a
    // valid "http-auth-header". Values holding control characters are refused.
    static QVariantMap allowedForInternalURL(const QVariantMap& generic);

    // A play request's request headers as per-file options, through the same allow-list:
    // "Authorization" (the two header entries), "User-Agent" and "Referer". Other headers are
    // dropped with a log line naming them, never their values.
    static QVariantMap forRequestHeaders(const QMap<QString, QString>& headers);

    // "{key = value; ...}" for a log line, credential values replaced.
    static QString describe(const QVariantMap& options);

    static bool holdsControlCharacter(const QString& text);
};

} // namespace orvane
