#pragma once

#include "model/ORVXEndpointModel.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One alternative address line of a sign-in answer.
struct ORVXSiteLineModel
{
    std::optional<ORVXEndpointModel> endpoint;
    QString remark;
    // Display state of the line; never written, so a read line has the initial values.
    bool showUrl = true;
    bool showDelay = false;
};

// Writes "endpoint" (when set) and "remark"; reading requires "remark".
void to_json(nlohmann::ordered_json& json, const ORVXSiteLineModel& line);
void from_json(const nlohmann::ordered_json& json, ORVXSiteLineModel& line);

} // namespace orvane
