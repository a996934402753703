/*
 * Converts a pair of gradient colours between a JSON object and two QColor values, leaving the hex
 * parsing and formatting to the helpers in HexColor.h.
 */
#include "components/ORVXColorGradient.h"

#include "components/HexColor.h"

namespace orvane {

ORVXColorGradient::ORVXColorGradient(const QColor& start, const QColor& end)
    : start_(start)
    , end_(end)
{}

ORVXColorGradient ORVXColorGradient::fromJson(const nlohmann::ordered_json& json)
{
    const QColor start = decodeHexColor(json, "start");
    const QColor end = decodeHexColor(json, "end");
    return {start, end};
}

nlohmann::ordered_json ORVXColorGradient::toJson() const
{
    // ordered_json keeps insertion order, so "start" is written before "end".
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["start"] = hexString(start_).toStdString();
    json["end"] = hexString(end_).toStdString();
    return json;
}

} // namespace orvane
