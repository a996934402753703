/*
 * Draws simple pictures with QPainter and keeps the encoded bytes in memory. picture() settles the
 * size with sizeFor() and the quality, builds the cache key from the settled values, and calls
 * draw() only when that key is missing. The mutex guards the cache alone, so several threads can
 * draw at once. Colours and circle positions come from hashes of the request's key, so one key
 * looks alike at every size. The text needs Qt's fonts, and with them a QGuiApplication created
 * beforehand.
 */
#include "DemoPictures.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orvane::demo {

namespace {

// Enough for every picture a few pages show at once; the cache starts over beyond it.
constexpr int cacheLimit = 4000;

// Each shift turns the hue by 97 degrees, wrapping at 360 (300 becomes 37 at shift 1), and darkens
// the colour: brightness 200, 130, 60. Shift must stay within 0 to 2, as 3 would give a brightness
// of -10.
QColor colourOf(const QString& key, int shift)
{
    const int hue = int((qHash(key, 11) + uint(shift) * 97u) % 360u);
    return QColor::fromHsv(hue, 150 + shift * 20, 200 - shift * 70);
}

// The largest font size at which the text fits the width, within bounds.
QFont fittedFont(const QString& text, int width, int largest)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    int size = std::max(largest, 6);
    font.setPixelSize(size);
    // Shrinks by a tenth in whole pixels: 20, 18, 16, 14 and so on. It stops at 6 even if the text
    // is still too wide.
    while (size > 6 && QFontMetrics(font).horizontalAdvance(text) > width) {
        size = size * 9 / 10;
        font.setPixelSize(size);
    }
    return font;
}

} // namespace

QSize DemoPictures::nativeSize(Kind kind)
{
    switch (kind) {
    case Kind::poster:
        return {680, 1000};
    case Kind::wide:
        return {960, 540};
    case Kind::backdrop:
        return {1920, 1080};
    case Kind::logo:
        return {800, 310};
    case Kind::avatar:
        return {400, 400};
    }
    return {680, 1000};
}

// An exact width and height win over the bounds, even if they change the shape. With just one of
// them the other follows from the native shape: a poster 340 wide becomes 500 high. With neither,
// the bounds can only shrink the native size: a wide picture with maxWidth 480 becomes 480 by 270.
QSize DemoPictures::sizeFor(const Request& request)
{
    const QSize native = nativeSize(request.kind);
    QSize size = native;
    if (request.width > 0 && request.height > 0) {
        size = QSize(request.width, request.height);
    } else if (request.width > 0) {
        size =
            QSize(request.width, int(std::lround(double(request.width) * native.height() / native.width())));
    } else if (request.height > 0) {
        size = QSize(int(std::lround(double(request.height) * native.width() / native.height())),
                     request.height);
    } else {
        const int boundWidth =
            request.maxWidth > 0 ? std::min(request.maxWidth, native.width()) : native.width();
        const int boundHeight =
            request.maxHeight > 0 ? std::min(request.maxHeight, native.height()) : native.height();
        size = native.scaled(boundWidth, boundHeight, Qt::KeepAspectRatio);
    }
    // Nothing huge, nothing empty.
    return size.boundedTo(QSize(3840, 3840)).expandedTo(QSize(1, 1));
}

DemoPictures::Picture DemoPictures::picture(const Request& request)
{
    const QSize size = sizeFor(request);
    const int quality = std::clamp(request.quality, 1, 100);
    const QByteArray mimeType = request.kind == Kind::logo ? "image/png" : "image/jpeg";
    // Built from the settled size and quality, so different requests for the same result share an
    // entry. The title is not part of it: callers must give pictures with different titles
    // different keys.
    const QString key = QStringLiteral("%1|%2|%3|%4x%5|%6")
                            .arg(int(request.kind))
                            .arg(request.key)
                            .arg(request.number)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(quality);
    {
        // Held for the lookup only, as drawing is slow. Two threads that miss the same key both
        // draw it, and the later insert replaces the earlier one.
        std::lock_guard lock(mutex_);
        const auto found = cache_.constFind(key);
        if (found != cache_.cend())
            return {*found, mimeType};
    }
    Request drawn = request;
    drawn.quality = quality;
    const QByteArray bytes = draw(drawn, size);
    std::lock_guard lock(mutex_);
    // Tested before the insert, so the cache never grows past the limit. Bytes already handed out
    // survive the clearing, because QByteArray counts its references.
    if (cache_.size() >= cacheLimit)
        cache_.clear();
    cache_.insert(key, bytes);
    return {bytes, mimeType};
}

QByteArray DemoPictures::draw(const Request& request, QSize size)
{
    const bool logo = request.kind == Kind::logo;
    QImage image(size, logo ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and nothing else paints the background of a logo.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));

    if (!logo) {
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, colourOf(request.key, 0));
        gradient.setColorAt(1, colourOf(request.key, 2));
        painter.fillRect(area, gradient);
        // A few soft circles, so that pictures are not flat.
        painter.setPen(Qt::NoPen);
        for (int circle = 0; circle < 3; ++circle) {
            QColor colour = colourOf(request.key, 1);
            colour.setAlpha(60);
            painter.setBrush(colour);
            const double radius = std::min(size.width(), size.height()) * (0.25 + 0.15 * circle);
            // One hash gives both coordinates: 1234567 puts the centre at 0.567 of the width and
            // 0.234 of the height. As fractions they keep the circle in place at every size.
            const uint seed = qHash(request.key, uint(circle));
            const QPointF centre(double(seed % 1000) / 1000.0 * size.width(),
                                 double((seed / 1000) % 1000) / 1000.0 * size.height());
            painter.drawEllipse(centre, radius, radius);
        }
    }

    const int margin = std::max(2, size.width() / 16);
    const int textWidth = std::max(1, size.width() - 2 * margin);
    if (!request.title.isEmpty()) {
        const int largest = logo                             ? size.height() / 3
                            : request.kind == Kind::backdrop ? size.height() / 8
                                                             : size.height() / 10;
        const QFont font = fittedFont(request.title, textWidth, largest);
        QPainterPath path;
        const QFontMetrics metrics(font);
        const double x = (size.width() - metrics.horizontalAdvance(request.title)) / 2.0;
        // The text is placed by its baseline. A logo centres the span from ascent to descent;
        // other titles sit in the lower part, at 720 of a poster's 1000 pixels.
        const double y = logo ? (size.height() + metrics.ascent() - metrics.descent()) / 2.0
                              : size.height() * (request.kind == Kind::poster ? 0.72 : 0.62);
        path.addText(QPointF(x, y), font, request.title);
        painter.setPen(QPen(QColor(0, 0, 0, 170), std::max(1.0, font.pixelSize() / 12.0)));
        painter.setBrush(Qt::white);
        painter.drawPath(path);
    }
    if (!logo && request.number > 0) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(std::max(6, size.height() / 14));
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 220));
        painter.drawText(area.adjusted(margin, margin / 2.0, -margin, -margin / 2.0),
                         Qt::AlignRight | Qt::AlignTop, QStringLiteral("#%1").arg(request.number));
    }
    // The painter has to let go of the image before it is saved.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, logo ? "PNG" : "JPEG", logo ? -1 : request.quality);
    return bytes;
}

} // namespace orvane::demo
