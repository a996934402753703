/*
 * Translates an engine track into a server stream in two passes: the first counts the track's
 * position among the embedded tracks, the second walks the source's own streams of that type to
 * the same position.
 */
#include "player/ServerStreamIndex.h"

#include "server/ORVXEmbyPlaybackModel.h"

namespace orvane {

std::optional<qint64> serverStreamIndex(const ORVXEmbyMediaSource& source, const QString& streamType,
                                        const PlayerTrackList& tracks, const QString& trackID)
{
    qsizetype position = -1;
    qsizetype embedded = 0;
    for (const PlayerTrackModel& track : tracks) {
        // Skipped before the id is compared, so asking for the "off" entry or an added file leaves
        // position at -1 and gives nothing.
        if (track.ID == QLatin1String("no") || track.external)
            continue;
        if (track.ID == trackID) {
            position = embedded;
            break;
        }
        ++embedded;
    }
    if (position < 0 || !source.mediaStreams)
        return std::nullopt;
    qsizetype seen = 0;
    for (const ORVXEmbyMediaStream& stream : *source.mediaStreams) {
        if (stream.isExternal ||
            stream.type.value_or(QString()).compare(streamType, Qt::CaseInsensitive) != 0)
            continue;
        // Compares, then counts, so both counts start at 0. For tracks "no", "1", an added "2" and
        // "3", the id "3" has position 1 and takes the second matching stream.
        if (seen++ == position)
            return stream.index;
    }
    return std::nullopt;
}

} // namespace orvane
