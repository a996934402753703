#include "components/FirstFrameWatch.h"

#include <QQuickWindow>

namespace orvane {

FirstFrameWatch::FirstFrameWatch(QQuickItem* parent)
    : QQuickItem(parent)
{
    setVisible(false);
}

FirstFrameWatch::~FirstFrameWatch()
{
    QObject::disconnect(synchronised_);
}

void FirstFrameWatch::setArmed(bool armed)
{
    if (armed == armed_)
        return;
    armed_ = armed;
    Q_EMIT armedChanged();
    rewatch();
}

void FirstFrameWatch::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        rewatch();
}

void FirstFrameWatch::rewatch()
{
    QQuickWindow* const shown = armed_ && !drawn_ ? window() : nullptr;
    if (shown && synchronised_)
        return;
    QObject::disconnect(synchronised_);
    synchronised_ = {};
    if (!shown)
        return;
    // Called where the window synchronises (the render thread, or the GUI thread without
    // one), while the GUI thread waits: connected now, it only hears frames that start from
    // here on. What the watch starts runs on the GUI thread, after the frame is handed over.
    synchronised_ = connect(
        shown, &QQuickWindow::afterSynchronizing, this,
        [this] { QMetaObject::invokeMethod(this, &FirstFrameWatch::markDrawn, Qt::QueuedConnection); },
        Qt::DirectConnection);
}

void FirstFrameWatch::markDrawn()
{
    if (drawn_ || !armed_)
        return;
    drawn_ = true;
    rewatch();
    Q_EMIT drawnChanged();
}

} // namespace orvane
