#pragma once

#include <QMap>
#include <QString>

namespace orvane {

// What a caller of the URL launcher may ask besides the URL itself.
struct PlayLaunchOptions
{
    // Request headers the engine sends for the media (a drive's Authorization). They reach
    // the engine only: never a peer, a log line or the URL.
    QMap<QString, QString> headers;
    // The URL came from a peer installation: it plays here and is never handed on, or two
    // installations that are each other's peers would pass it back and forth.
    bool fromPeer = false;
    // What the player's bar names the video by when no media-server item does (a drive's
    // file, a channel); empty for none.
    QString title;

    bool operator==(const PlayLaunchOptions&) const = default;
};

} // namespace orvane
