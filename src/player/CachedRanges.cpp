/*
 * Maps cached ranges in seconds onto a progress line, as rectangles for QML or as a strip image
 * with one pixel per percent.
 */
#include "player/CachedRanges.h"

#include <QPainter>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

QList<QRectF> cachedRangeBars(const QList<ORVXSeekableRangeModel>& ranges, double maxValue, double width,
                              double height)
{
    QList<QRectF> bars;
    // Written this way round so that NaN is refused too.
    if (!(maxValue > 0))
        return bars;
    for (const ORVXSeekableRangeModel& range : ranges) {
        // With maxValue 200 and width 400, the range 150 to 300 gives start 0.75 and end 1.5, cut
        // to 1: a bar at x 300, 100 wide.
        const double start = std::clamp(range.start / maxValue, 0.0, 1.0);
        double end = range.end / maxValue;
        if (end < 1) {
            // Ranges that are empty, reversed or wholly off the line get no bar, so the result
            // need not match `ranges` index by index.
            if (end < 0 || start >= end)
                continue;
        } else {
            if (start >= 1)
                continue;
            end = 1;
        }
        bars.append(QRectF(width * start, 2, width * (end - start), height - 4));
    }
    return bars;
}

QImage seekableImage(const QList<ORVXSeekableRangeModel>& ranges, double maxValue)
{
    QImage image(100, 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const ORVXSeekableRangeModel& range : ranges) {
        const double from = range.start * 100 / maxValue;
        const double to = range.end * 100 / maxValue;
        painter.fillRect(QRectF(from, 0, to - from, 1), Qt::green);
    }
    return image;
}

QVariantList CachedRanges::bars(const QVariantList& ranges, double maxValue, double width, double height)
{
    QList<ORVXSeekableRangeModel> models;
    for (const QVariant& range : ranges) {
        const QVariantMap map = range.toMap();
        // A missing "end" reads as 0, which yields no bar.
        models.append(
            {map.value(QStringLiteral("start")).toDouble(), map.value(QStringLiteral("end")).toDouble()});
    }
    QVariantList rects;
    for (const QRectF& bar : cachedRangeBars(models, maxValue, width, height))
        rects.append(bar);
    return rects;
}

} // namespace orvane

#include "moc_CachedRanges.cpp"
