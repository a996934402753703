#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// Absolute image addresses that the client built for a server item, person, library or
// user; its keys are lower case. Each holds nothing when the answer says the picture does
// not exist.
struct ORVXMediaImageModel
{
    std::optional<QString> primary;
    // The first backdrop.
    std::optional<QString> backdrop;
    // One address per backdrop.
    std::optional<QStringList> backdrops;
    std::optional<QString> logo;
    // The landscape card picture.
    std::optional<QString> thumb;
};

void to_json(nlohmann::ordered_json& json, const ORVXMediaImageModel& image);
void from_json(const nlohmann::ordered_json& json, ORVXMediaImageModel& image);

} // namespace orvane
