/*
 * Compares, hashes and converts a person record. Equality and hash cover the same six fields and
 * both take the image by pointer, so equal actors hash equally; a field added to one must be added
 * to the other.
 */
#include "model/ORVXActorModel.h"

#include "model/ModelJson.h"

#include <QHash>

namespace orvane {

using namespace modeljson;

bool ORVXActorModel::isEqual(const ORVXActorModel& other) const
{
    return id == other.id && name == other.name && image == other.image && role == other.role &&
           overview == other.overview && type == other.type;
}

std::size_t ORVXActorModel::hash() const
{
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t value) {
        // The shifted seed makes the result depend on the order of the calls, so swapping two
        // texts normally changes the hash.
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    const auto mixText = [&mix](const std::optional<QString>& text) {
        // Presence is mixed in by itself, so that an absent text and an empty one, which compare
        // unequal, feed different input to the hash.
        mix(text.has_value());
        if (text)
            mix(qHash(*text));
    };
    mixText(id);
    mixText(name);
    mix(image != nullptr);
    if (image)
        mix(std::hash<const void*>{}(image.get()));
    mixText(role);
    mixText(overview);
    mixText(type);
    return seed;
}

void to_json(nlohmann::ordered_json& json, const ORVXActorModel& actor)
{
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "id", actor.id);
        writeIfSet(object, "name", actor.name);
        if (actor.image)
            object["image"] = record(*actor.image);
        writeIfSet(object, "role", actor.role);
        writeIfSet(object, "overview", actor.overview);
        writeIfSet(object, "type", actor.type);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXActorModel& actor)
{
    expectObject(json, "actor");
    ORVXActorModel read;
    read.id = optionalMember(json, "id", readText);
    read.name = optionalMember(json, "name", readText);
    // Each read allocates a new image, so two actors read from the same JSON compare unequal when
    // it has an image.
    if (auto image = optionalMember(json, "image", readRecord<ORVXImageModel>))
        read.image = std::make_shared<ORVXImageModel>(std::move(*image));
    read.role = optionalMember(json, "role", readText);
    read.overview = optionalMember(json, "overview", readText);
    read.type = optionalMember(json, "type", readText);
    actor = std::move(read);
}

} // namespace orvane
