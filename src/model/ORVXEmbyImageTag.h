#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// A server's "ImageTags" object: the tag of each picture kind the client shows. A kind
// without a tag has no picture.
struct ORVXEmbyImageTag
{
    std::optional<QString> primary;
    std::optional<QString> logo;
    std::optional<QString> thumb;
};

void to_json(nlohmann::ordered_json& json, const ORVXEmbyImageTag& tag);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyImageTag& tag);

} // namespace orvane
