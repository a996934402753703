#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Reports every key pressed in the window of `item`, whichever item takes it: the control
// layer counts each key like a touch of the remote's surface.
class PlayerKeyActivity : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)

public:
    using QObject::QObject;

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);

Q_SIGNALS:
    void itemChanged();
    void keyPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
};

} // namespace orvane
