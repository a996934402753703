/*
 * Arranges visible child items in rows that wrap at the item's width. Child, spacing and width
 * changes only call polish(), which gathers them into one updatePolish before the next frame. That
 * pass measures the children through WrappingLayout, publishes the implicit size and then moves
 * and sizes each child.
 */
#include "components/WrappingHStack.h"

#include "components/WrappingLayout.h"

#include <limits>

namespace orvane {

namespace {

// A child's ideal size: its implicit size, or the size it was given when it has none.
QSizeF idealSize(const QQuickItem* child)
{
    // Each side is judged alone: a child with implicit width 80, no implicit height and a height
    // of 24 counts as 80 by 24.
    const qreal width = child->implicitWidth() > 0 ? child->implicitWidth() : child->width();
    const qreal height = child->implicitHeight() > 0 ? child->implicitHeight() : child->height();
    return {width, height};
}

} // namespace

WrappingHStack::WrappingHStack(QQuickItem* parent)
    : QQuickItem(parent)
{}

void WrappingHStack::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing_, spacing))
        return;
    spacing_ = spacing;
    Q_EMIT spacingChanged();
    polish();
}

QList<QQuickItem*> WrappingHStack::laidOutChildren() const
{
    QList<QQuickItem*> children;
    for (QQuickItem* child : childItems()) {
        // This is the effective visibility, so the list is empty while the stack itself is hidden;
        // visibleChanged asks for a new pass when the children show again.
        if (child->isVisible())
            children.append(child);
    }
    return children;
}

void WrappingHStack::updatePolish()
{
    const QList<QQuickItem*> children = laidOutChildren();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (const QQuickItem* child : children)
        sizes.append(idealSize(child));

    constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
    const QSizeF oneRow = WrappingLayout::measure(sizes, spacing_, unbounded);
    // This comes before width() is read below, because an item without a width of its own takes
    // its implicit width at once.
    setImplicitWidth(oneRow.width());
    // Until someone gives the row a width it follows its implicit width: one row.
    const qreal available = width() > 0 ? width() : unbounded;
    setImplicitHeight(WrappingLayout::measure(sizes, spacing_, available).height());

    // The same sizes, spacing and width as in the measuring keep these rows in step with the
    // implicit height. Origins are matched to children by index.
    const QList<QPointF> origins =
        WrappingLayout::place(sizes, spacing_, QRectF(0, 0, available, implicitHeight()));
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(origins[i]);
        // A child without an implicit size gets back the size it already had.
        children[i]->setSize(sizes[i]);
    }
}

void WrappingHStack::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        unwatch(value.item);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void WrappingHStack::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Row breaks depend on the width alone, so the height change that updatePolish causes itself
    // asks for no further pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void WrappingHStack::watch(QQuickItem* child)
{
    // The child's actual width and height are not watched, since updatePolish writes them and
    // would trigger itself.
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void WrappingHStack::unwatch(QQuickItem* child)
{
    // Only connections to this stack are cut; left in place, a child moved elsewhere would go on
    // causing passes here.
    disconnect(child, nullptr, this, nullptr);
}

} // namespace orvane

#include "moc_WrappingHStack.cpp"
