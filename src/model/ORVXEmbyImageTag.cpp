#include "model/ORVXEmbyImageTag.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXEmbyImageTag& tag)
{
    json = Json::object();
    writeIfSet(json, "Primary", tag.primary);
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyImageTag& tag)
{
    expectObject(json, "ImageTags");
    ORVXEmbyImageTag read;
    read.primary = optionalMember(json, "Primary", readText);
    tag = std::move(read);
}

} // namespace orvane
