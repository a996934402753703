// Lines a peer sends to the listener, as candidates for playing here.
//
// Input: the line's bytes, decoded as UTF-8.
// Properties: no crash; only a line that is a network stream URL as it stands, or an
// "orvane"/"orvanes" link whose http(s) form is one, is a hand-off; a link never names one of
// the app's own routes; nothing with blanks around it is.

#include "FuzzTarget.h"

#include "engine/NetworkStreamURL.h"
#include "peer/PeerHandOff.h"

ORVANE_FUZZ_TARGET(peer_handoffs)
{
    using namespace orvane;
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<PeerHandOff> handOff = peerHandOff(line);
    if (!handOff)
        return 0;
    fuzz::check(line.trimmed() == line, "no blanks around a hand-off", line);
    if (handOff->kind == PeerHandOff::Kind::stream) {
        fuzz::check(NetworkStreamURL::parse(line).has_value(), "a stream hand-off is a stream URL", line);
        return 0;
    }
    const bool secure = line.startsWith(QLatin1String("orvanes:"));
    fuzz::check(secure || line.startsWith(QLatin1String("orvane:")), "a link has the app's scheme", line);
    const QString stream =
        (secure ? QStringLiteral("https") : QStringLiteral("http")) + line.mid(line.indexOf(':'));
    fuzz::check(NetworkStreamURL::parse(stream).has_value(), "a link's http(s) form is a stream URL", line);
    const QString host = handOff->url.host();
    fuzz::check(host != QLatin1String("play") && host != QLatin1String("route") &&
                    host != QLatin1String("drive"),
                "a link names none of the app's routes", line);
    return 0;
}
