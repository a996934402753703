/*
 * Each setter stores its value, asks for a repaint and emits the one signal both properties share,
 * even when nothing differs; paint() later draws from what is stored.
 */
#include "player/ORVXCachedRangesView.h"

#include <QPainter>
#include <QPen>

namespace orvane {

ORVXCachedRangesView::ORVXCachedRangesView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{}

void ORVXCachedRangesView::setRanges(std::optional<QList<ORVXSeekableRangeModel>> ranges)
{
    ranges_ = std::move(ranges);
    update();
    Q_EMIT changed();
}

void ORVXCachedRangesView::setSeekableRanges(QList<ORVXSeekableRangeModel> ranges, double maxValue)
{
    // Ranges and scale change together before the one signal, so a listener never reads new ranges
    // against the old maximum.
    ranges_ = std::move(ranges);
    maxValue_ = maxValue;
    update();
    Q_EMIT changed();
}

void ORVXCachedRangesView::setMaxValue(double maxValue)
{
    maxValue_ = maxValue;
    update();
    Q_EMIT changed();
}

void ORVXCachedRangesView::setTintColor(const QColor& color)
{
    tintColor_ = color;
    update();
    Q_EMIT changed();
}

void ORVXCachedRangesView::paint(QPainter* painter)
{
    if (!ranges_)
        return;
    QPen pen(tintColor_);
    pen.setWidthF(height() + 4);
    // Round or square caps would lengthen each stroke by half the pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    for (const ORVXSeekableRangeModel& range : *ranges_) {
        // At width 200 and maxValue_ 100, a range from 25 to 50 runs from x = 50 to x = 100.
        painter->drawLine(QPointF(width() * range.start / maxValue_, 0),
                          QPointF(width() * range.end / maxValue_, 0));
    }
}

} // namespace orvane

#include "moc_ORVXCachedRangesView.cpp"
