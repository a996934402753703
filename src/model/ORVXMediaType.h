#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The kind of a server item; stored as its raw integer.
enum class ORVXMediaType : qint64
{
    other = 0,
    series = 1,
    movie = 2,
    episode = 3,
    audio = 4,
    musicAlbum = 5,
    season = 6,
    collection = 7,
};

// Nothing for every raw value outside 0 to 7.
std::optional<ORVXMediaType> mediaTypeFromRaw(qint64 raw);

void to_json(nlohmann::ordered_json& json, ORVXMediaType type);
void from_json(const nlohmann::ordered_json& json, ORVXMediaType& type);

} // namespace orvane
