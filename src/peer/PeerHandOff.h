#pragma once

#include <QString>
#include <QUrl>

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

} // namespace orvane
