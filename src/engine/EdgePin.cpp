/*
 * Fits an item to its parent by listening to the parent's width and height.
 */
#include "engine/EdgePin.h"

#include <QQuickItem>

namespace orvane {

// The item owns its pin, so the two go together and `item_` can be a plain pointer; the parent may
// go first, hence the QPointer.
EdgePin::EdgePin(QQuickItem* item, QQuickItem* parent)
    : QObject(item)
    , item_(item)
    , parent_(parent)
{
    connect(parent, &QQuickItem::widthChanged, this, &EdgePin::follow);
    connect(parent, &QQuickItem::heightChanged, this, &EdgePin::follow);
}

void EdgePin::pin(QQuickItem* item, QQuickItem* parent)
{
    if (!item || !parent)
        return;
    // Has to come before the new parent is set, because unpin() also clears the parent.
    unpin(item);
    item->setParentItem(parent);
    auto* pin = new EdgePin(item, parent);
    // The signals tell of later changes alone, so the first fit is made here.
    pin->follow();
}

void EdgePin::unpin(QQuickItem* item)
{
    if (!item)
        return;
    for (EdgePin* pin : item->findChildren<EdgePin*>(Qt::FindDirectChildrenOnly))
        delete pin;
    item->setParentItem(nullptr);
}

void EdgePin::follow()
{
    if (!parent_)
        return;
    item_->setPosition(QPointF(0, 0));
    item_->setSize(parent_->size());
}

} // namespace orvane

#include "moc_EdgePin.cpp"
