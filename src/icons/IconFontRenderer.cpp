/*
 * Measures a text first, then paints it with the same font and flags into an image of just that
 * size. One overload looks up the screen's scale and passes it to the other, which does the work
 * without touching a screen.
 */
#include "icons/IconFontRenderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <cmath>
#include <limits>

namespace orvane {

QImage IconFontRenderer::iconFont(qreal fontSize, const QString& unicode, const std::optional<QColor>& color)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return iconFont(fontSize, unicode, color, screen ? screen->devicePixelRatio() : 1.0);
}

QImage IconFontRenderer::iconFont(qreal fontSize, const QString& unicode, const std::optional<QColor>& color,
                                  qreal scale)
{
    // Written as negated comparisons so that NaN is refused too.
    if (unicode.isEmpty() || !(fontSize > 0) || !(scale > 0))
        return {};

    QFont font = QGuiApplication::font();
    if (QFontDatabase::hasFamily(QString::fromLatin1(iconFamily))) {
        font = QFont(QString::fromLatin1(iconFamily));
        // Pixel sizes are whole and must be above 0, so 0.4 becomes 1 rather than 0.
        font.setPixelSize(std::max(1, qRound(fontSize)));
    }
    const QFontMetricsF metrics(font);
    // Practically endless in width, so the measurement never limits a long text.
    const QRectF available(0, 0, std::numeric_limits<float>::max(), fontSize);
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    QRectF measured = metrics.boundingRect(available, flags, unicode);
    measured.setHeight(std::min(measured.height(), fontSize));

    // Rounded up so that no edge is cut: 24.3 wide at scale 2 is 48.6 and takes 49 pixels.
    const QSize pixels(int(std::ceil(measured.width() * scale)), int(std::ceil(measured.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Set before the painter opens, which then works in unscaled units, so the measured rectangle
    // fits as it is.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color.value_or(QGuiApplication::palette().color(QPalette::Text)));
    painter.drawText(measured, flags, unicode);
    return image;
}

} // namespace orvane
