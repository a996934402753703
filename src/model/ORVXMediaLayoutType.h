#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The card layout an item asks for; stored as its raw integer.
enum class ORVXMediaLayoutType : qint64
{
    none = 0,
    poster = 1,
    backdrop = 2,
    backdrop2x3 = 3,
    episodeDetail = 4,
};

// Nothing for every raw value outside 0 to 4.
std::optional<ORVXMediaLayoutType> mediaLayoutTypeFromRaw(qint64 raw);
QString layoutName(ORVXMediaLayoutType type);

void to_json(nlohmann::ordered_json& json, ORVXMediaLayoutType type);
void from_json(const nlohmann::ordered_json& json, ORVXMediaLayoutType& type);

} // namespace orvane
