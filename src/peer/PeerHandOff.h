#pragma once

#include "player/PlayLaunchOptions.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace orvane {

// A line a peer sent that may be played here once the viewer allows it.
struct PeerHandOff
{
    enum class Kind
    {
        // An "orvane"/"orvanes" link naming a stream: for the app's link resolver.
        link,
        // A network stream URL as it is: for the URL launcher.
        stream,
    };

    Kind kind = Kind::stream;
    QUrl url;
};

// The hand-off a whole line names, or nothing: "orvane" or "orvanes" exactly, a host other
// than the app's own routes, and with "http" for the scheme word a network stream URL; or a
// network stream URL itself. Anything else (files, other schemes, routes, blanks around it)
// is not opened.
std::optional<PeerHandOff> peerHandOff(const QString& line);

// The URL launcher an allowed hand-off ends at.
using PeerLauncher = std::function<void(const QString& url, const PlayLaunchOptions& options)>;

// Plays an allowed hand-off: a stream URL goes to `launch` as it is, a link through the app's
// link resolver, which hands `launch` the stream it names. Both are marked as a peer's, so
// they play here and are never handed on.
std::function<void(const PeerHandOff&)> peerHandOffOpener(PeerLauncher launch);

} // namespace orvane
