#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// Absolute image URLs of an item or a person, built by the server converters. Items and
// persons hold it through a shared pointer: one image record may be shared, and persons
// compare their images by identity.
struct ORVXImageModel
{
    std::optional<QString> primary;
    std::optional<QString> backdrop;
    std::optional<QStringList> backdrops;
    std::optional<QString> thumb;
    std::optional<QString> logo;
};

void to_json(nlohmann::ordered_json& json, const ORVXImageModel& image);
void from_json(const nlohmann::ordered_json& json, ORVXImageModel& image);

} // namespace orvane
