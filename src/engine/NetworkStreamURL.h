#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane {

// The only URLs that reach a playback engine: network streams. Files, devices and the
// engines' own protocols ("file:", "lavfi:", "v4l2:", "edl:", ...) would let outside input
// read local data or drive the engine, so every other scheme is refused. The text is
// parsed, never matched by prefix, and engines play the URL as parsed here.
class NetworkStreamURL
{
public:
    // http, https, rtsp, rtsps, rtmp, rtmps, rtp, udp, mms, mmsh, srt.
    static const QStringList& schemes();

    // The URL `text` names when it is a network stream; nothing for any other text.
    static std::optional<QUrl> parse(const QString& text);

    // The text an engine is given for a URL that parse() accepted.
    static QString engineText(const QUrl& url);
};

} // namespace orvane
