#include "components/FirstFrameWatch.h"

#include <QCoreApplication>
#include <QQuickWindow>

namespace orvane {

FirstFrameWatch::FirstFrameWatch(QQuickItem* parent)
    : QQuickItem(parent)
{
    setVisible(false);
}

FirstFrameWatch::~FirstFrameWatch()
{
    stopWatching();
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
    stopWatching();
    if (!shown)
        return;
    // Called where the window synchronises (the render thread, or the GUI thread without
    // one), while the GUI thread waits: connected now, it only hears frames that start from
    // here on. What the watch starts runs on the GUI thread, after the frame is handed over.
    synchronised_ = connect(
        shown, &QQuickWindow::afterSynchronizing, this,
        [this] {
            reported_ = true;
            QMetaObject::invokeMethod(this, &FirstFrameWatch::markDrawn, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    watched_ = shown;
    shown->installEventFilter(this);
}

void FirstFrameWatch::stopWatching()
{
    QObject::disconnect(synchronised_);
    synchronised_ = {};
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = nullptr;
    reported_ = false;
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The window asked for a frame while a frame's report waits to be taken (the first
    // exposures come in pairs): what waits on the GUI thread goes first, the report and the
    // pictures decoded meanwhile among it, as it would after a frame that only repeats the
    // last one; the frame asked for then holds what they made instead.
    if (watched == watched_ && reported_ &&
        (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)) {
        // What runs now may take the page, and this watch with it, down.
        const QPointer<FirstFrameWatch> alive(this);
        QCoreApplication::sendPostedEvents();
        if (!alive)
            return false;
        if (reported_)
            markDrawn();
    }
    return QQuickItem::eventFilter(watched, event);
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
