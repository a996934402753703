#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

namespace orvane {

// Two colours of a gradient, read from and written to {"start": hex, "end": hex}. There is
// no empty gradient: both colours are always given.
class ORVXColorGradient
{
public:
    ORVXColorGradient(const QColor& start, const QColor& end);

    QColor start() const { return start_; }
    void setStart(const QColor& start) { start_ = start; }
    QColor end() const { return end_; }
    void setEnd(const QColor& end) { end_ = end; }

    // Reads "start" then "end"; other keys are ignored. Throws the JSON library's error
    // when either is missing or not a string.
    static ORVXColorGradient fromJson(const nlohmann::ordered_json& json);
    // Exactly the two keys, as hexString() writes colours.
    nlohmann::ordered_json toJson() const;

private:
    QColor start_;
    QColor end_;
};

} // namespace orvane

// Lets json.get<ORVXColorGradient>() work although the gradient has no empty state.
template <>
struct nlohmann::adl_serializer<orvane::ORVXColorGradient>
{
    static orvane::ORVXColorGradient from_json(const nlohmann::ordered_json& json)
    {
        return orvane::ORVXColorGradient::fromJson(json);
    }
    static void to_json(nlohmann::ordered_json& json, const orvane::ORVXColorGradient& gradient)
    {
        json = gradient.toJson();
    }
};
