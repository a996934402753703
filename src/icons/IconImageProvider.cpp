/*
 * Reads size, colour and glyph from an image id and has the renderer draw them, answering anything
 * malformed with a null image.
 */
#include "icons/IconImageProvider.h"

#include "icons/IconFontRenderer.h"

#include <QQmlEngine>
#include <QUrl>

#include <optional>

namespace orvane {

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

void IconImageProvider::install(QQmlEngine& engine)
{
    // The engine takes ownership of the provider it is given.
    if (!engine.imageProvider(QString::fromLatin1(providerId)))
        engine.addImageProvider(QString::fromLatin1(providerId), new IconImageProvider);
}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Reports the size on every path, so a refused id gives an empty size along with its null
    // image.
    const auto answer = [size](QImage image) {
        if (size)
            *size = image.size();
        return image;
    };
    // Split before decoding, so an encoded slash within a segment does not count as a separator.
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return answer({});
    bool ok = false;
    const double fontSize = QUrl::fromPercentEncoding(parts[0].toUtf8()).toDouble(&ok);
    // Refuses NaN as well, and the upper limit bounds the image an id can ask for.
    if (!ok || !(fontSize > 0) || fontSize > 4096)
        return answer({});
    const QString colorText = QUrl::fromPercentEncoding(parts[1].toUtf8());
    std::optional<QColor> color;
    if (colorText != QLatin1String("default")) {
        const QColor parsed = QColor::fromString(colorText);
        if (!parsed.isValid())
            return answer({});
        color = parsed;
    }
    // A requested height of 48 for font size 24 gives scale 2; the requested width is not used.
    const qreal scale = requestedSize.height() > 0 ? qreal(requestedSize.height()) / fontSize : 1.0;
    return answer(
        IconFontRenderer::iconFont(fontSize, QUrl::fromPercentEncoding(parts[2].toUtf8()), color, scale));
}

} // namespace orvane
