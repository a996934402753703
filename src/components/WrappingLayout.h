#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace orvane {

// The arithmetic of a left-to-right row that wraps: measuring and placing follow one rule,
// so the size a container reports is the size its children then take. A child starts a new
// row when the row already holds something and the child's right edge would pass the width;
// a child wider than the row therefore sits alone on its own row, overhanging it.
struct WrappingLayout
{
    // The size the children need at `width`; zero by zero without children. An infinite
    // width lays everything out on one row.
    static QSizeF measure(const QList<QSizeF>& sizes, qreal spacing, qreal width);

    // The top-left corner of each child, in order, within `bounds`.
    static QList<QPointF> place(const QList<QSizeF>& sizes, qreal spacing, const QRectF& bounds);
};

} // namespace orvane
