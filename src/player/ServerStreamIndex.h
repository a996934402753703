#pragma once

#ifndef Q_MOC_RUN
#include "engine/PlayerTrackModel.h"
#endif

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orvane {

struct ORVXEmbyMediaSource;

// The server's "Index" of the stream the engine plays as track `trackID` of `tracks`, one
// kind's list as the engine gives it. Engines number tracks their own way, so tracks are
// matched by position: the n-th track of the list that is neither the "off" entry nor an
// added file is the n-th stream of `streamType` ("Audio", "Subtitle") that the source
// carries itself. Nothing when the track is unknown, added or has no such stream.
std::optional<qint64> serverStreamIndex(const ORVXEmbyMediaSource& source, const QString& streamType,
                                        const PlayerTrackList& tracks, const QString& trackID);

} // namespace orvane
