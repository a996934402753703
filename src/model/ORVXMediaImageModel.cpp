#include "model/ORVXMediaImageModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXMediaImageModel& image)
{
    json = Json::object();
    writeIfSet(json, "primary", image.primary);
    writeIfSet(json, "backdrop", image.backdrop);
    writeIfSet(json, "backdrops", image.backdrops, textList);
    writeIfSet(json, "logo", image.logo);
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaImageModel& image)
{
    expectObject(json, "image");
    ORVXMediaImageModel read;
    read.primary = optionalMember(json, "primary", readText);
    read.backdrop = optionalMember(json, "backdrop", readText);
    read.backdrops = optionalMember(json, "backdrops", readTextList);
    read.logo = optionalMember(json, "logo", readText);
    image = std::move(read);
}

} // namespace orvane
