/*
 * Converts the user's state for one item to and from a JSON object, in which the favourite flag is
 * the one required member.
 */
#include "model/ORVXMediaUserData.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXMediaUserData& userData)
{
    writeObject(json, [&](Json& object) {
        // A plain bool has no unset state, so false is written too; from_json relies on finding
        // the key.
        object["isFavorite"] = userData.isFavorite;
        // The number goes out in the unit the field holds, without conversion: 90 means a minute
        // and a half.
        writeIfSet(object, "playbackPositionTicks", userData.playbackPositionTicks,
                   [](qint64 v) { return Json(v); });
        writeIfSet(object, "unplayedItemCount", userData.unplayedItemCount, [](qint64 v) { return Json(v); });
        writeIfSet(object, "playedPercentage", userData.playedPercentage,
                   [](double v) { return number(v, "playedPercentage"); });
        // An unset flag writes no key, which keeps "unknown" apart from a stored false.
        writeIfSet(object, "played", userData.played, [](bool v) { return Json(v); });
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaUserData& userData)
{
    expectObject(json, "userData");
    ORVXMediaUserData read;
    read.isFavorite = requiredMember(json, "isFavorite", readBool);
    read.playbackPositionTicks = optionalMember(json, "playbackPositionTicks", readInt64);
    read.unplayedItemCount = optionalMember(json, "unplayedItemCount", readInt64);
    read.playedPercentage = optionalMember(json, "playedPercentage", readDouble);
    read.played = optionalMember(json, "played", readBool);
    userData = read;
}

} // namespace orvane
