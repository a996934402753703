/*
 * Places child items in wrapping rows. layout() is a pure calculation from sizes, width and
 * alignment to origins and a content size; updatePolish() feeds it the children's current sizes
 * and applies the result. Changes to the alignment, the children or the view's width just request
 * a polish, so several of them before a frame share one pass.
 */
#include "components/ORVXFlexView.h"

#include <algorithm>

namespace orvane {

namespace {

// Moves a finished row; `end` is where the next child would have started, so it still
// holds the gap after the row's last child.
void shiftRow(QList<QPointF>& origins, const QList<qsizetype>& row, qreal width, qreal end, int alignment)
{
    // With width 100 and one child 40 wide, `end` is 60 and `free` is 20: centring moves the child
    // by 20, and alignment 4 moves it by 40, so it ends at 80.
    const qreal free = (width - end) * 0.5;
    const qreal shift = alignment == 1 ? 0 : alignment == 4 ? 2 * free : free;
    for (qsizetype index : row)
        origins[index].rx() += shift;
}

} // namespace

ORVXFlexView::Layout ORVXFlexView::layout(const QList<QSizeF>& sizes, qreal width, int alignment)
{
    Layout result;
    result.origins.resize(sizes.size());
    QList<qsizetype> row;
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // A child that does not fit closes the row, even an empty one.
        if (x + sizes[i].width() > width) {
            shiftRow(result.origins, row, width, x, alignment);
            row.clear();
            // A first child wider than the view closes an empty row of height 0, so it is placed
            // at y 20.
            y += rowHeight + gap;
            x = 0;
            rowHeight = 0;
        }
        row.append(i);
        result.origins[i] = QPointF(x, y);
        x += sizes[i].width() + gap;
        rowHeight = std::max(rowHeight, sizes[i].height());
    }
    // The loop shifts a row only when a later child overflows it, so the last row is still waiting
    // here.
    shiftRow(result.origins, row, width, x, alignment);
    result.contentSize = QSizeF(width, y + rowHeight);
    return result;
}

ORVXFlexView::ORVXFlexView(QQuickItem* parent)
    : QQuickItem(parent)
{}

void ORVXFlexView::setAlignment(int alignment)
{
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    Q_EMIT alignmentChanged();
    polish();
}

void ORVXFlexView::setContentSize(QSizeF size)
{
    if (contentSize_ == size)
        return;
    contentSize_ = size;
    // When updatePolish() calls this, the size carries the width just used for the layout, so the
    // implicit width does not alter the view's width and set off another pass.
    setImplicitSize(size.width(), size.height());
    Q_EMIT contentSizeChanged();
}

void ORVXFlexView::updatePolish()
{
    const QList<QQuickItem*> children = childItems();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (const QQuickItem* child : children)
        sizes.append(child->size());
    const Layout placed = layout(sizes, width(), alignment_);
    for (qsizetype i = 0; i < children.size(); ++i)
        children[i]->setPosition(placed.origins[i]);
    setContentSize(placed.contentSize);
}

void ORVXFlexView::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange) {
        // Only size changes are watched: updatePolish() moves the children itself, so reacting to
        // their positions would make each layout request the next.
        connect(value.item, &QQuickItem::widthChanged, this, &QQuickItem::polish);
        connect(value.item, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Without this, a child that has left would still trigger layouts here, and one added
        // again would be connected twice.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void ORVXFlexView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Row breaks and shifts depend on the width alone, and the height may itself come from the
    // last layout, so a height change needs no new one.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

} // namespace orvane

#include "moc_ORVXFlexView.cpp"
