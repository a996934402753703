/*
 * Carries an item's picture tags to and from JSON, under the same three keys in both directions.
 */
#include "model/ORVXEmbyImageTag.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXEmbyImageTag& tag)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Primary", tag.primary);
        writeIfSet(object, "Logo", tag.logo);
        writeIfSet(object, "Thumb", tag.thumb);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyImageTag& tag)
{
    expectObject(json, "ImageTags");
    // Filled apart from `tag` and moved over last, so a read that throws midway leaves the
    // caller's tags unchanged.
    ORVXEmbyImageTag read;
    read.primary = optionalMember(json, "Primary", readText);
    read.logo = optionalMember(json, "Logo", readText);
    read.thumb = optionalMember(json, "Thumb", readText);
    tag = std::move(read);
}

} // namespace orvane
