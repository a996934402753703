#include "engine/NetworkStreamURL.h"

#include "engine/MPVPlayOptions.h"

namespace orvane {

namespace {

// Schemes whose streams may be received on a local port: "udp://@:1234" names no host.
bool mayListen(const QString& scheme)
{
    return scheme == QStringLiteral("udp") || scheme == QStringLiteral("rtp");
}

} // namespace

const QStringList& NetworkStreamURL::schemes()
{
    static const QStringList list{
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtsp"), QStringLiteral("rtsps"),
        QStringLiteral("rtmp"), QStringLiteral("rtmps"), QStringLiteral("rtp"),  QStringLiteral("udp"),
        QStringLiteral("mms"),  QStringLiteral("mmsh"),  QStringLiteral("srt"),
    };
    return list;
}

std::optional<QUrl> NetworkStreamURL::parse(const QString& text)
{
    // Line breaks and other control characters have no place in a URL; Qt would drop some
    // of them silently, so the engine would play another text than the one checked.
    if (text.isEmpty() || MPVPlayOptions::holdsControlCharacter(text))
        return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || !schemes().contains(url.scheme()))
        return std::nullopt;
    if (url.host().isEmpty() && !(mayListen(url.scheme()) && url.port() > 0))
        return std::nullopt;
    return url;
}

QString NetworkStreamURL::engineText(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace orvane
