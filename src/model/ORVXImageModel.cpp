/*
 * Converts an image record to and from a JSON object with one key per address. Unset addresses
 * write no key, and a missing key reads back as unset.
 */
#include "model/ORVXImageModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXImageModel& image)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "primary", image.primary);
        writeIfSet(object, "backdrop", image.backdrop);
        writeIfSet(object, "backdrops", image.backdrops, textList);
        writeIfSet(object, "thumb", image.thumb);
        writeIfSet(object, "logo", image.logo);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXImageModel& image)
{
    expectObject(json, "image");
    // The caller's image is replaced only once every member has been read, so a reader that throws
    // partway leaves it as it was.
    ORVXImageModel read;
    read.primary = optionalMember(json, "primary", readText);
    read.backdrop = optionalMember(json, "backdrop", readText);
    read.backdrops = optionalMember(json, "backdrops", readTextList);
    read.thumb = optionalMember(json, "thumb", readText);
    read.logo = optionalMember(json, "logo", readText);
    image = std::move(read);
}

} // namespace orvane
