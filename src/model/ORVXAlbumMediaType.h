#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The kind of a section on a library page; stored as its raw integer.
enum class ORVXAlbumMediaType : qint64
{
    all = 0,
    latest = 1,
    resume = 2,
    favorites = 3,
};

// Nothing for every raw value outside 0 to 3.
std::optional<ORVXAlbumMediaType> albumMediaTypeFromRaw(qint64 raw);

void to_json(nlohmann::ordered_json& json, ORVXAlbumMediaType type);
void from_json(const nlohmann::ordered_json& json, ORVXAlbumMediaType& type);

} // namespace orvane
