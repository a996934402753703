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

} // namespace orvane
