/*
 * Converts one address line to and from a JSON object holding its endpoint and remark.
 */
#include "model/ORVXSiteLineModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXSiteLineModel& line)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "endpoint", line.endpoint, record<ORVXEndpointModel>);
        object["remark"] = text(line.remark);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXSiteLineModel& line)
{
    expectObject(json, "Endpoints");
    ORVXSiteLineModel read;
    read.endpoint = optionalMember(json, "endpoint", readRecord<ORVXEndpointModel>);
    read.remark = requiredMember(json, "remark", readText);
    // Replacing the whole record also resets the display state: showUrl becomes true and showDelay
    // false, whatever the line held before.
    line = std::move(read);
}

} // namespace orvane
