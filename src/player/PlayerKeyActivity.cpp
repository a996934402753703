/*
 * Watches the window that holds one item through an event filter and emits keyPressed for each key
 * press sent to that window. The filter moves along when the item changes or enters another
 * window.
 */
#include "player/PlayerKeyActivity.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace orvane {

void PlayerKeyActivity::setItem(QQuickItem* item)
{
    if (item == item_)
        return;
    if (item_)
        disconnect(item_, nullptr, this, nullptr);
    item_ = item;
    if (item_) {
        connect(item_, &QQuickItem::windowChanged, this, &PlayerKeyActivity::watchWindow);
        // windowChanged tells only of later moves, so the present window, possibly null, is taken
        // here.
        watchWindow(item_->window());
    } else {
        watchWindow(nullptr);
    }
    Q_EMIT itemChanged();
}

void PlayerKeyActivity::watchWindow(QQuickWindow* window)
{
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

bool PlayerKeyActivity::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::KeyPress)
        Q_EMIT keyPressed();
    return false; // only watching: the key goes on to its item
}

} // namespace orvane

#include "moc_PlayerKeyActivity.cpp"
