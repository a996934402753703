#pragma once

#include "model/SiteBackupData.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// The root of one site backup, in the order of the site list.
struct AppBackupData
{
    QList<SiteBackupData> sites;
};

// "sites" is always written, also empty, and required on reading.
void to_json(nlohmann::ordered_json& json, const AppBackupData& backup);
void from_json(const nlohmann::ordered_json& json, AppBackupData& backup);

} // namespace orvane
