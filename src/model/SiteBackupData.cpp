/*
 * Converts one backup site to and from JSON through nlohmann's conversion hooks; both directions
 * spell out the same five keys, so a key renamed in one must be renamed in the other.
 */
#include "model/SiteBackupData.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const SiteBackupData& site)
{
    // ordered_json keeps insertion order, so the order of these writes is the key order in the
    // output.
    writeObject(json, [&](Json& object) {
        object["type"] = text(site.type);
        writeIfSet(object, "remark", site.remark);
        writeIfSet(object, "endpoint", site.endpoint, record<ORVXEndpointModel>);
        writeIfSet(object, "endpoints", site.endpoints, recordList<ORVXEndpointModel>);
        writeIfSet(object, "user", site.user, record<ORVXSiteUserModel>);
    });
}

void from_json(const nlohmann::ordered_json& json, SiteBackupData& site)
{
    // Everything is read into a local and moved into `site` last, so an exception midway leaves
    // the caller's record unchanged.
    expectObject(json, "site");
    SiteBackupData read;
    read.type = requiredMember(json, "type", readText);
    read.remark = optionalMember(json, "remark", readText);
    read.endpoint = optionalMember(json, "endpoint", readRecord<ORVXEndpointModel>);
    read.endpoints = optionalMember(json, "endpoints", readRecordList<ORVXEndpointModel>);
    read.user = optionalMember(json, "user", readRecord<ORVXSiteUserModel>);
    site = std::move(read);
}

} // namespace orvane
