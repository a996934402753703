#pragma once

#include <QList>
#include <QString>

namespace orvane {

// One audio, video or subtitle track, the same for every engine.
struct PlayerTrackModel
{
    static constexpr quint64 videoType = 1;
    static constexpr quint64 audioType = 2;
    static constexpr quint64 subtitleType = 3;

    bool external = false; // the track comes from an added file
    QString ID;            // the engine's track id; "no" for the entry that turns the kind off
    QString lang;
    QString title;
    quint64 type = 0;
    QString url;
    QString prefix;

    // "<ID> <lang> <title>"
    QString description() const;

    bool operator==(const PlayerTrackModel&) const = default;
};

using PlayerTrackList = QList<PlayerTrackModel>;

} // namespace orvane
