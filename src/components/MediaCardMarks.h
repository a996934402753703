#pragma once

#include "model/ORVXMediaModel.h"

#include <QString>

#include <optional>

namespace orvane {

// What a media card lays over its artwork: the unplayed count in a badge and the community
// rating in a ribbon, each only when its setting is on and the item has one worth showing.
// The settings are consulted first: when one is off the item is not read.
struct MediaCardMarks
{
    std::optional<QString> badge;  // "1", "12": a count of at least 1
    std::optional<QString> ribbon; // "7.5": a rating above 0, one decimal, C locale

    static MediaCardMarks of(const ORVXMediaModel& item, bool showUnwatchCount, bool showMediaRating);
};

} // namespace orvane
