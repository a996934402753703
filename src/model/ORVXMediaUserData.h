#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The signed-in user's state for one item.
struct ORVXMediaUserData
{
    bool isFavorite = false;
    // Whole seconds despite the name: the server converters divide the servers' ticks.
    std::optional<qint64> playbackPositionTicks;
    std::optional<qint64> unplayedItemCount;
    // A fraction, 0.5 being half.
    std::optional<double> playedPercentage;
    // Watched to the end; a played item's position is 0 again. Nothing in rows stored before
    // the field existed.
    std::optional<bool> played;

    // Each gives 0 when the field holds nothing.
    qint64 UnplayedItemCount() const { return unplayedItemCount.value_or(0); }
    qint64 PlaybackPositionTicks() const { return playbackPositionTicks.value_or(0); }
};

// "isFavorite" is always written, and reading requires it.
void to_json(nlohmann::ordered_json& json, const ORVXMediaUserData& userData);
void from_json(const nlohmann::ordered_json& json, ORVXMediaUserData& userData);

} // namespace orvane
