#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace orvane {

// The signed-in user's state for one server item, in the server's units: positions in
// ticks of 100 nanoseconds, the played part in percent. Only the item converter turns
// them into the common units.
struct ORVXEmbyUserData
{
    // Unplayed items below this one (episodes of a series or season).
    std::optional<qint64> unplayedItemCount = 0;
    std::optional<qint64> playbackPositionTicks = 0;
    // 0 to 100.
    std::optional<double> playedPercentage = 0;
    std::optional<qint64> playCount = 0;
    bool isFavorite = false;
    bool played = false;

    // Each gives 0 when the field holds nothing.
    qint64 UnplayedItemCount() const { return unplayedItemCount.value_or(0); }
    qint64 PlaybackPositionTicks() const { return playbackPositionTicks.value_or(0); }
};

// "IsFavorite" and "Played" are always written. Reading takes either as false when a
// server leaves it out, so one sparse item cannot make a whole page unreadable.
// The fast reader of an answer holding user data (see AnswerJson.h): the record, or nothing
// when the tree reader has to decide.
std::optional<ORVXEmbyUserData> readAnswer(const QByteArray& body, std::type_identity<ORVXEmbyUserData>);

void to_json(nlohmann::ordered_json& json, const ORVXEmbyUserData& userData);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyUserData& userData);

} // namespace orvane
