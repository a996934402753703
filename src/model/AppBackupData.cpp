/*
 * Converts the backup root to and from JSON; the elements of its list are left to the converters
 * of SiteBackupData.
 */
#include "model/AppBackupData.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const AppBackupData& backup)
{
    writeObject(json, [&](Json& object) { object["sites"] = recordList(backup.sites); });
}

void from_json(const nlohmann::ordered_json& json, AppBackupData& backup)
{
    expectObject(json, "backup");
    // Read apart and moved in last: an exception on the way leaves the caller's record unchanged.
    AppBackupData read;
    read.sites = requiredMember(json, "sites", readRecordList<SiteBackupData>);
    backup = std::move(read);
}

} // namespace orvane
