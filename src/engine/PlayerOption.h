#pragma once

#include "engine/PlayerSourceModel.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvane {

// What a play request may carry besides its URL. Engines read the parts they understand.
struct PlayerOption
{
    QList<PlayerSourceModel> source;     // separate video (type 1) and audio (type 2) sources
    QMap<QString, QString> http;         // request headers for the media, by header name
    QMap<QString, QString> config;       // engine option names and values
    std::optional<double> startPosition; // seconds
};

// The whole seconds an engine starts `option` at; 0 for none, a negative one or one that is
// not a number an engine can take.
inline quint64 wholeStartSeconds(const PlayerOption& option)
{
    const double start = option.startPosition.value_or(0);
    // 2^53: beyond it a double has no fraction to drop, and far beyond any medium's length.
    if (!(start > 0) || start >= 9007199254740992.0)
        return 0;
    return static_cast<quint64>(start);
}

} // namespace orvane
