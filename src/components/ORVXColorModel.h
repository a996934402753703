#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

namespace orvane {

// One named colour set of the colour table: text, border and background colours, read
// from and written to {"color", "border", "background"} as hex texts.
class ORVXColorModel
{
public:
    ORVXColorModel(const QColor& color, const QColor& border, const QColor& background);

    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    QColor border() const { return border_; }
    void setBorder(const QColor& border) { border_ = border; }
    QColor background() const { return background_; }
    void setBackground(const QColor& background) { background_ = background; }

    // Reads "color", "border" and "background" in that order; throws the JSON library's
    // error at the first that is missing or not a string.
    static ORVXColorModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

private:
    QColor color_;
    QColor border_;
    QColor background_;
};

} // namespace orvane
