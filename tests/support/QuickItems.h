#pragma once

#include <QList>
#include <QQmlProperty>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace orvane::test {

// A page standing in for the real ones: it shows the label, album and address it is given,
// keeps the shared objects it finds, and Enter on a row pushes a video address.
inline QUrl stubPage()
{
    return QUrl::fromLocalFile(QStringLiteral(ORVANE_SOURCE_DIR "/tests/support/StubPage.qml"));
}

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

// A property of an object as QML reads it (grouped and attached names too).
inline QVariant readProperty(QObject* object, const char* property)
{
    return QQmlProperty::read(object, QString::fromLatin1(property));
}

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    const QList<QQuickItem*> items = findItems(root, name);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace orvane::test
