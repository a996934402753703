/*
 * Converts an album record to and from JSON with every field optional, so an empty object reads as
 * an album without values.
 */
#include "model/ORVXAlbumModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

void to_json(nlohmann::ordered_json& json, const ORVXAlbumModel& album)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "id", album.id);
        writeIfSet(object, "url", album.url);
        writeIfSet(object, "title", album.title);
        writeIfSet(object, "type", album.type);
        writeIfSet(object, "backdrop", album.backdrop);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXAlbumModel& album)
{
    expectObject(json, "album");
    // Fields are collected in a local and moved over at the end, so a field of the wrong type
    // throws while album still has its old content.
    ORVXAlbumModel read;
    read.id = optionalMember(json, "id", readText);
    read.url = optionalMember(json, "url", readText);
    read.title = optionalMember(json, "title", readText);
    read.type = optionalMember(json, "type", readText);
    read.backdrop = optionalMember(json, "backdrop", readText);
    album = std::move(read);
}

} // namespace orvane
