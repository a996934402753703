/*
 * Rows are broken greedily in one pass: place() computes the corners and measure() takes the
 * extent from them, so both break at the same points.
 */
#include "components/WrappingLayout.h"

#include <algorithm>

namespace orvane {

QSizeF WrappingLayout::measure(const QList<QSizeF>& sizes, qreal spacing, qreal width)
{
    const QList<QPointF> origins = place(sizes, spacing, QRectF(0, 0, width, 0));
    qreal right = 0;
    qreal bottom = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        right = std::max(right, origins[i].x() + sizes[i].width());
        bottom = std::max(bottom, origins[i].y() + sizes[i].height());
    }
    return {right, bottom};
}

QList<QPointF> WrappingLayout::place(const QList<QSizeF>& sizes, qreal spacing, const QRectF& bounds)
{
    QList<QPointF> origins;
    origins.reserve(sizes.size());
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal rowHeight = 0;
    bool rowEmpty = true;
    for (const QSizeF& size : sizes) {
        // With width 100, spacing 10 and widths 40, 50, 30, the second child ends at exactly 100
        // and stays; the third would end at 140 and wraps.
        if (!rowEmpty && x + size.width() > bounds.left() + bounds.width()) {
            x = bounds.left();
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        origins.append({x, y});
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
        rowEmpty = false;
    }
    return origins;
}

} // namespace orvane
