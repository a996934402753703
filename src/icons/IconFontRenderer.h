#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace orvane {

// Draws a short text, in practice one glyph of Icons, into a new transparent image: in the
// icon font "FluentSystemIcons-Filled" at `fontSize` pixels when the font database has it,
// else in the application's default font. The image is the measured size of the text (its
// height at most the font size) times the scale, in whole pixels, with that device pixel
// ratio. Without a colour the glyph takes the default text colour. Nothing is cached.
class IconFontRenderer
{
public:
    static constexpr const char* iconFamily = "FluentSystemIcons-Filled";

    IconFontRenderer() = delete;

    // At the primary screen's scale. GUI thread only.
    static QImage iconFont(qreal fontSize, const QString& unicode,
                           const std::optional<QColor>& color = std::nullopt);
    // At the given scale; any thread. A null image for an empty text, which has no size.
    static QImage iconFont(qreal fontSize, const QString& unicode, const std::optional<QColor>& color,
                           qreal scale);
};

} // namespace orvane
