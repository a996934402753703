/*
 * Converts one colour set between a JSON object and three QColor values, using the same hex
 * helpers and the same three keys in both directions.
 */
#include "components/ORVXColorModel.h"

#include "components/HexColor.h"

namespace orvane {

ORVXColorModel::ORVXColorModel(const QColor& color, const QColor& border, const QColor& background)
    : color_(color)
    , border_(border)
    , background_(background)
{}

ORVXColorModel ORVXColorModel::fromJson(const nlohmann::ordered_json& json)
{
    // The set is built after all three colours have decoded, so a throw here leaves no half-read
    // set behind.
    const QColor color = decodeHexColor(json, "color");
    const QColor border = decodeHexColor(json, "border");
    const QColor background = decodeHexColor(json, "background");
    return {color, border, background};
}

nlohmann::ordered_json ORVXColorModel::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["color"] = hexString(color_).toStdString();
    json["border"] = hexString(border_).toStdString();
    json["background"] = hexString(background_).toStdString();
    return json;
}

} // namespace orvane
