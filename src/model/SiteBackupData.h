#pragma once

#include "model/ORVXEndpointModel.h"
#include "model/ORVXSiteUserModel.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One site of a backup.
struct SiteBackupData
{
    // The site type's raw text ("emby", "jellyfin", "189cloud"...), empty when the site has none.
    QString type;
    // The site's display name.
    std::optional<QString> remark;
    std::optional<ORVXEndpointModel> endpoint;
    std::optional<QList<ORVXEndpointModel>> endpoints;
    std::optional<ORVXSiteUserModel> user;
};

// "type" is always written and required on reading; the other keys are optional.
void to_json(nlohmann::ordered_json& json, const SiteBackupData& site);
void from_json(const nlohmann::ordered_json& json, SiteBackupData& site);

} // namespace orvane
