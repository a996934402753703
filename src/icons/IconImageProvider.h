#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

namespace orvane {

// Serves IconFontRenderer to QML as "image://icon/<size>/<colour>/<glyph>": the font size
// in pixels, a colour QColor reads ("#rrggbb", a name) or "default" for the default text
// colour, and the glyph text, each segment percent-encoded (Icons.imageSource() builds it).
// A requested source size sets the scale: its height over the font size. An id that does
// not parse, or an empty glyph, gives no image.
class IconImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char* providerId = "icon";

    IconImageProvider();

    // Adds the provider to `engine` unless it has one under that id already.
    static void install(QQmlEngine& engine);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace orvane
