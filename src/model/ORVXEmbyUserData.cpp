/*
 * Converts a user's state for one item to and from JSON, with the same keys in both directions. A
 * number that holds nothing is left out on writing, while the two flags have no empty state.
 */
#include "model/ORVXEmbyUserData.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXEmbyUserData& userData)
{
    writeObject(json, [&](Json& object) {
        const auto integer = [](qint64 value) { return Json(value); };
        writeIfSet(object, "UnplayedItemCount", userData.unplayedItemCount, integer);
        writeIfSet(object, "PlaybackPositionTicks", userData.playbackPositionTicks, integer);
        writeIfSet(object, "PlayCount", userData.playCount, integer);
        object["IsFavorite"] = userData.isFavorite;
        object["Played"] = userData.played;
        writeIfSet(object, "PlayedPercentage", userData.playedPercentage,
                   [](double value) { return number(value, "PlayedPercentage"); });
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyUserData& userData)
{
    expectObject(json, "UserData");
    ORVXEmbyUserData read;
    // These assignments replace the struct's default of 0: a key the server left out gives an
    // empty field, not 0, and is left out again on writing.
    read.unplayedItemCount = optionalMember(json, "UnplayedItemCount", readInt64);
    read.playbackPositionTicks = optionalMember(json, "PlaybackPositionTicks", readInt64);
    read.playedPercentage = optionalMember(json, "PlayedPercentage", readDouble);
    read.playCount = optionalMember(json, "PlayCount", readInt64);
    // The flags are plain bools, so an absent key has to become false here.
    read.isFavorite = optionalMember(json, "IsFavorite", readBool).value_or(false);
    read.played = optionalMember(json, "Played", readBool).value_or(false);
    userData = std::move(read);
}

} // namespace orvane
