#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// A server's "ImageTags" object reduced to the tag of the primary image; the tags of the
// other image kinds are not used.
struct ORVXEmbyImageTag
{
    std::optional<QString> primary;
};

void to_json(nlohmann::ordered_json& json, const ORVXEmbyImageTag& tag);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyImageTag& tag);

} // namespace orvane
