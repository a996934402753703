/*
 * Picks the address to play from the server's playback answer. A remote path of the file is
 * preferred, then a direct stream address, each taken from the first source that has one; the
 * winner must still pass as a network stream.
 */
#include "player/StreamChoice.h"

#include "core/platform/Log.h"
#include "engine/NetworkStreamURL.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <QUrl>

namespace orvane {

namespace {

bool isSet(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// A remote location of the file itself; "HTTP://" and "httpx:" are none, as the case
// matters here.
bool isOrigin(const std::optional<QString>& path)
{
    return isSet(path) &&
           (path->startsWith(QLatin1String("http://")) || path->startsWith(QLatin1String("https://")));
}

} // namespace

bool isPlayableStream(const QString& text)
{
    if (NetworkStreamURL::parse(text))
        return true;
    // Only the scheme goes into the log, not the rest of the address.
    const QString scheme = QUrl(text).scheme();
    ORV_LOG(QStringLiteral("isPlayableStream(_:)"),
            QStringLiteral("refused, not a network stream: ") +
                (scheme.isEmpty() ? QStringLiteral("(no scheme)") : scheme));
    return false;
}

std::optional<QString> chooseStreamURL(const ORVXEmbyPlaybackModel& playback)
{
    if (!playback.mediaSources)
        return std::nullopt;
    std::optional<QString> chosen;
    // The whole list is searched for a remote path first, so one in the second source beats a
    // direct stream address in the first.
    for (const ORVXEmbyMediaSource& source : *playback.mediaSources) {
        if (isOrigin(source.path)) {
            chosen = source.path;
            break;
        }
    }
    if (!chosen) {
        for (const ORVXEmbyMediaSource& source : *playback.mediaSources) {
            if (isSet(source.directStreamUrl)) {
                chosen = source.directStreamUrl;
                break;
            }
        }
    }
    // Only the chosen address is checked; if it is refused, the result is nothing and no other
    // source is tried.
    if (!chosen || !isPlayableStream(*chosen))
        return std::nullopt;
    return chosen;
}

} // namespace orvane
