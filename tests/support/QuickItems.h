#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

namespace orvane::test {

// The items of that name under `root`, itself included, in breadth-first order. Items made
// by repeaters and views are not QObject children of the page that shows them, so the
// visual tree is walked.
inline QList<QQuickItem*> findItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending;
    if (root)
        pending.append(root);
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name)
            found.append(item);
        pending.append(item->childItems());
    }
    return found;
}

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    const QList<QQuickItem*> items = findItems(root, name);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace orvane::test
