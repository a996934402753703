#include "model/ORVXMediaUserData.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXMediaUserData& userData)
{
    json = Json::object();
    json["isFavorite"] = userData.isFavorite;
    writeIfSet(json, "playbackPositionTicks", userData.playbackPositionTicks,
               [](qint64 v) { return Json(v); });
    writeIfSet(json, "unplayedItemCount", userData.unplayedItemCount, [](qint64 v) { return Json(v); });
    writeIfSet(json, "playedPercentage", userData.playedPercentage,
               [](double v) { return number(v, "playedPercentage"); });
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaUserData& userData)
{
    expectObject(json, "userData");
    ORVXMediaUserData read;
    read.isFavorite = requiredMember(json, "isFavorite", readBool);
    read.playbackPositionTicks = optionalMember(json, "playbackPositionTicks", readInt64);
    read.unplayedItemCount = optionalMember(json, "unplayedItemCount", readInt64);
    read.playedPercentage = optionalMember(json, "playedPercentage", readDouble);
    userData = read;
}

} // namespace orvane
