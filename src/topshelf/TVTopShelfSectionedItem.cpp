/*
 * Writes one item as a JSON object whose keys keep the order of the assignments below, as
 * ordered_json preserves insertion order.
 */
#include "topshelf/TVTopShelfSectionedItem.h"

namespace orvane {

nlohmann::ordered_json TVTopShelfSectionedItem::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["identifier"] = identifier.toStdString();
    if (title)
        json["title"] = title->toStdString();
    // There is no default: a shape without a case here would leave the key out.
    switch (imageShape) {
    case ImageShape::Poster:
        json["imageShape"] = "poster";
        break;
    }
    if (imageURL)
        json["imageURL"] = {{"1x", imageURL->toString(QUrl::FullyEncoded).toStdString()}};
    if (displayAction)
        json["displayAction"] = displayAction->toJson();
    return json;
}

} // namespace orvane
