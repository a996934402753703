#pragma once

#include <QString>
#include <QVariantList>

namespace orvane {

// A separate media source of a play request: a video stream (type 1) or an audio stream
// (type 2); for a subtitle source `value` is its language.
struct PlayerSourceModel
{
    static constexpr quint64 videoType = 1;
    static constexpr quint64 audioType = 2;

    quint64 type = 0;
    QString name;
    QString url;
    QString value;
    QVariantList playlist;

    bool operator==(const PlayerSourceModel&) const = default;
};

} // namespace orvane
