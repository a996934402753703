/*
 * Builds the same outline in two forms, a painter path and SVG path data, from one set of corner
 * radii. Both walk clockwise from the top edge, a line and then a corner at a time, back to the
 * start. A change to the walk in one form must be made in the other too, or the two shapes differ.
 */
#include "components/RoundedCorner.h"

#include <algorithm>

namespace orvane {

namespace {

// Each corner's radius: the shared one where the corner is rounded, else 0.
struct CornerRadii
{
    // Filled by position in radiiFor(), clockwise, which is not the order of the Corner flags.
    qreal topLeft, topRight, bottomRight, bottomLeft;
};

CornerRadii radiiFor(const RoundedCorner& shape, const QRectF& rect)
{
    // In a 100 by 40 rectangle a radius of 30 becomes 20, so two arcs on one side cannot overlap.
    const qreal r = std::clamp(shape.radius(), 0.0, std::min(rect.width(), rect.height()) / 2);
    const auto at = [&](RoundedCorner::Corner corner) { return shape.corners().testFlag(corner) ? r : 0.0; };
    return {at(RoundedCorner::topLeft), at(RoundedCorner::topRight), at(RoundedCorner::bottomRight),
            at(RoundedCorner::bottomLeft)};
}

} // namespace

QPainterPath RoundedCorner::path(const QRectF& rect) const
{
    const CornerRadii r = radiiFor(*this, rect);
    QPainterPath outline;
    outline.moveTo(rect.left() + r.topLeft, rect.top());
    outline.lineTo(rect.right() - r.topRight, rect.top());
    // The box is that of the whole circle, hence twice the radius. Angles count anticlockwise from
    // three o'clock, so 90 swept by -90 runs from the top to the right.
    outline.arcTo(rect.right() - 2 * r.topRight, rect.top(), 2 * r.topRight, 2 * r.topRight, 90, -90);
    outline.lineTo(rect.right(), rect.bottom() - r.bottomRight);
    outline.arcTo(rect.right() - 2 * r.bottomRight, rect.bottom() - 2 * r.bottomRight, 2 * r.bottomRight,
                  2 * r.bottomRight, 0, -90);
    outline.lineTo(rect.left() + r.bottomLeft, rect.bottom());
    outline.arcTo(rect.left(), rect.bottom() - 2 * r.bottomLeft, 2 * r.bottomLeft, 2 * r.bottomLeft, 270,
                  -90);
    outline.lineTo(rect.left(), rect.top() + r.topLeft);
    outline.arcTo(rect.left(), rect.top(), 2 * r.topLeft, 2 * r.topLeft, 180, -90);
    outline.closeSubpath();
    return outline;
}

QString RoundedCorner::svgPath(const QRectF& rect) const
{
    const CornerRadii r = radiiFor(*this, rect);
    // Always a decimal point, whatever the locale; a comma would separate numbers in path data.
    const auto n = [](qreal v) { return QString::number(v, 'g', 10); };
    const auto arc = [&](qreal radius, qreal x, qreal y) {
        return QStringLiteral(" A %1 %1 0 0 1 %2 %3").arg(n(radius), n(x), n(y));
    };
    QString d = QStringLiteral("M %1 %2").arg(n(rect.left() + r.topLeft), n(rect.top()));
    d += QStringLiteral(" L %1 %2").arg(n(rect.right() - r.topRight), n(rect.top()));
    // Without rounding, the line before already ends in the corner.
    if (r.topRight > 0)
        d += arc(r.topRight, rect.right(), rect.top() + r.topRight);
    d += QStringLiteral(" L %1 %2").arg(n(rect.right()), n(rect.bottom() - r.bottomRight));
    if (r.bottomRight > 0)
        d += arc(r.bottomRight, rect.right() - r.bottomRight, rect.bottom());
    d += QStringLiteral(" L %1 %2").arg(n(rect.left() + r.bottomLeft), n(rect.bottom()));
    if (r.bottomLeft > 0)
        d += arc(r.bottomLeft, rect.left(), rect.bottom() - r.bottomLeft);
    d += QStringLiteral(" L %1 %2").arg(n(rect.left()), n(rect.top() + r.topLeft));
    if (r.topLeft > 0)
        d += arc(r.topLeft, rect.left() + r.topLeft, rect.top());
    return d + QStringLiteral(" Z");
}

} // namespace orvane

#include "moc_RoundedCorner.cpp"
