#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;

namespace orvane {

// Keeps an item covering its parent item, edge to edge, the way the view host shows video:
// the item follows every later size change of the parent. Pinning an item again (to another
// parent) drops the earlier pin.
class EdgePin : public QObject
{
    Q_OBJECT

public:
    // Makes `item` a child of `parent` and pins its four edges to it.
    static void pin(QQuickItem* item, QQuickItem* parent);
    // Drops the pin and takes the item out of its parent.
    static void unpin(QQuickItem* item);

private:
    EdgePin(QQuickItem* item, QQuickItem* parent);
    void follow();

    QQuickItem* item_;
    QPointer<QQuickItem> parent_;
};

} // namespace orvane
