/*
 * Shows and hides one shared loading mark by giving it a visual parent or taking that away, so the
 * item is reused between calls.
 */
#include "components/ORVXLoadAnimation.h"

#include "components/ORVXRotateAnimationLayer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

namespace orvane {

namespace {
// Owned by the application, so it ends before the scene graph does.
QPointer<ORVXRotateAnimationLayer>& sharedLayer()
{
    // QPointer turns null when the application deletes the mark, so stop() and layer() then find
    // none instead of a dangling pointer.
    static QPointer<ORVXRotateAnimationLayer> layer;
    return layer;
}
} // namespace

QQuickWindow* ORVXLoadAnimation::keywindow()
{
    return qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
}

void ORVXLoadAnimation::start()
{
    QQuickWindow* window = keywindow();
    if (!window)
        return;
    if (!sharedLayer()) {
        sharedLayer() = new ORVXRotateAnimationLayer();
        sharedLayer()->setParent(QCoreApplication::instance());
    }
    // Calling start() again moves the same mark to whichever window has the focus now.
    sharedLayer()->setParentItem(window->contentItem());
}

void ORVXLoadAnimation::stop()
{
    if (sharedLayer())
        sharedLayer()->setParentItem(nullptr);
}

ORVXRotateAnimationLayer* ORVXLoadAnimation::layer()
{
    return sharedLayer();
}

} // namespace orvane
