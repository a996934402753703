/*
 * Draws a white outlined screen with a solid triangle rising into it. Every measure is a fraction
 * of the item's current width or height, so the symbol follows a resize.
 */
#include "engine/ExternalScreenPlaceholder.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

ExternalScreenPlaceholder::ExternalScreenPlaceholder(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // This is only the starting size: paint() reads width() and height() again each time.
    setSize(QSizeF(side, side));
    setAntialiasing(true);
}

void ExternalScreenPlaceholder::paint(QPainter* painter)
{
    const qreal w = width();
    const qreal h = height();
    const QColor colour(Qt::white);
    painter->setRenderHint(QPainter::Antialiasing);

    // The screen: a rounded frame over the upper two thirds, open at the bottom middle.
    QPen pen(colour, w * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF screen(w * 0.08, h * 0.12, w * 0.84, h * 0.58);
    QPainterPath frame;
    // One stroke runs clockwise from the left end of the gap to its right end. At 200 wide the gap
    // spans x 64 to 136; closing the path would draw across it.
    frame.moveTo(w * 0.32, screen.bottom());
    frame.lineTo(screen.left() + w * 0.06, screen.bottom());
    frame.quadTo(screen.bottomLeft(), QPointF(screen.left(), screen.bottom() - h * 0.06));
    frame.lineTo(screen.left(), screen.top() + h * 0.06);
    frame.quadTo(screen.topLeft(), QPointF(screen.left() + w * 0.06, screen.top()));
    frame.lineTo(screen.right() - w * 0.06, screen.top());
    frame.quadTo(screen.topRight(), QPointF(screen.right(), screen.top() + h * 0.06));
    frame.lineTo(screen.right(), screen.bottom() - h * 0.06);
    frame.quadTo(screen.bottomRight(), QPointF(screen.right() - w * 0.06, screen.bottom()));
    frame.lineTo(w * 0.68, screen.bottom());
    painter->drawPath(frame);

    // The triangle pointing into the screen.
    QPainterPath triangle;
    // At 200 × 200 the tip is at y 116, 24 above the frame's bottom edge at 140, so it passes
    // through the gap.
    triangle.moveTo(w * 0.5, h * 0.58);
    triangle.lineTo(w * 0.75, h * 0.88);
    triangle.lineTo(w * 0.25, h * 0.88);
    triangle.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPath(triangle);
}

} // namespace orvane

#include "moc_ExternalScreenPlaceholder.cpp"
