/*
 * Converts a page section to and from JSON, leaving its items out in both directions.
 */
#include "model/ORVXAlbumMediaModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXAlbumMediaModel& section)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "title", section.title);
        object["type"] = record(section.type);
        writeIfSet(object, "id", section.ID);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXAlbumMediaModel& section)
{
    expectObject(json, "section");
    ORVXAlbumMediaModel read;
    read.title = optionalMember(json, "title", readText);
    // An absent or null type throws instead of falling back to the default, and section is still
    // untouched because the fields are read into a local.
    read.type = requiredMember(json, "type", readRecord<ORVXAlbumMediaType>);
    read.ID = optionalMember(json, "id", readText);
    section = std::move(read);
}

} // namespace orvane
