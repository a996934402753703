/*
 * Turns a peer's line into something to open, or nothing, and opens it. An app link must also hold
 * up as a web stream address once its scheme is swapped; other lines must be stream URLs
 * themselves. The opener launches streams directly and resolves links with a play service that
 * marks the launch as coming from a peer.
 */
#include "peer/PeerHandOff.h"

#include "engine/NetworkStreamURL.h"
#include "shell/DeepLinkResolver.h"

namespace orvane {

std::optional<PeerHandOff> peerHandOff(const QString& line)
{
    // Refuses surrounding whitespace instead of trimming it.
    if (line.isEmpty() || line.trimmed() != line)
        return std::nullopt;
    // The scheme as sent: QUrl would fold its case.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 0 ? line.left(colon) : QString();
    if (scheme == QLatin1String("orvane") || scheme == QLatin1String("orvanes")) {
        const QUrl link(line, QUrl::StrictMode);
        static const QStringList routes{QStringLiteral("play"), QStringLiteral("route"),
                                        QStringLiteral("drive")};
        // These hosts are refused in any letter case, since QUrl lowercases the host.
        if (!link.isValid() || routes.contains(link.host()))
            return std::nullopt;
        const QString stream =
            (scheme == QLatin1String("orvane") ? QStringLiteral("http") : QStringLiteral("https")) +
            line.mid(colon);
        if (!NetworkStreamURL::parse(stream))
            return std::nullopt;
        return PeerHandOff{PeerHandOff::Kind::link, link};
    }
    if (const std::optional<QUrl> stream = NetworkStreamURL::parse(line))
        return PeerHandOff{PeerHandOff::Kind::stream, *stream};
    return std::nullopt;
}

std::function<void(const PeerHandOff&)> peerHandOffOpener(PeerLauncher launch)
{
    return [launch = std::move(launch)](const PeerHandOff& handOff) {
        const auto play = [launch](const QString& url) { launch(url, PlayLaunchOptions{.fromPeer = true}); };
        const QString url = handOff.url.toString(QUrl::FullyEncoded);
        if (handOff.kind == PeerHandOff::Kind::stream) {
            play(url);
            return;
        }
        // A local copy, so replacing `play` leaves the shared services unchanged for other links.
        DeepLinkResolver::Services links = DeepLinkResolver::sharedServices();
        links.play = play;
        DeepLinkResolver(std::move(links)).resolve(url);
    };
}

} // namespace orvane
