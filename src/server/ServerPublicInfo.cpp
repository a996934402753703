/*
 * Decodes a server's public answer into a fresh record, assigned last so a failed read leaves the
 * caller's unchanged.
 */
#include "server/ServerPublicInfo.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void from_json(const nlohmann::ordered_json& json, ServerPublicInfo& info)
{
    expectObject(json, "public system information");
    ServerPublicInfo read;
    read.version = optionalMember(json, "Version", readText);
    info = std::move(read);
}

} // namespace orvane
