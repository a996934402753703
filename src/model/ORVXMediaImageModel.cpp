/*
 * Converts a media image record to and from a JSON object, leaving out the addresses that are
 * unset.
 */
#include "model/ORVXMediaImageModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXMediaImageModel& image)
{
    // An ordered_json keeps keys in insertion order, so the order of these calls fixes the order
    // in the text: logo before thumb here, the reverse of ORVXImageModel.
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "primary", image.primary);
        writeIfSet(object, "backdrop", image.backdrop);
        writeIfSet(object, "backdrops", image.backdrops, textList);
        writeIfSet(object, "logo", image.logo);
        writeIfSet(object, "thumb", image.thumb);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaImageModel& image)
{
    expectObject(json, "image");
    ORVXMediaImageModel read;
    read.primary = optionalMember(json, "primary", readText);
    read.backdrop = optionalMember(json, "backdrop", readText);
    read.backdrops = optionalMember(json, "backdrops", readTextList);
    read.logo = optionalMember(json, "logo", readText);
    read.thumb = optionalMember(json, "thumb", readText);
    image = std::move(read);
}

} // namespace orvane
