/*
 * Maps key presses seen on the player item's window to playback callbacks. The event filter looks
 * each key up as a remote input, then passes it to handlePress or, for the Play/Pause button, to
 * handleTap; handleSwipe is a separate entry that ends in the same callbacks. Setup and removal
 * move the filter between windows, and the filter acts only while both the item and the window it
 * was set up on are still known.
 */
#include "player/TVRemoteGestureHandler.h"

#include "core/platform/Log.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <optional>
#include <variant>

namespace orvane {

namespace {

using Swipe = TVRemoteGestureHandler::SwipeDirection;
using Press = TVRemoteGestureHandler::PressType;
// Kept apart from Press so that the filter can send these keys to handleTap; remoteInput itself
// yields no Press::playPause.
struct PlayPauseButton
{};
using RemoteInput = std::variant<Press, PlayPauseButton>;

// What a key stands for on the remote.
std::optional<RemoteInput> remoteInput(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return Press::upArrow;
    case Qt::Key_Down:
        return Press::downArrow;
    case Qt::Key_Left:
        return Press::leftArrow;
    case Qt::Key_Right:
        return Press::rightArrow;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Select:
        return Press::select;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return Press::menu;
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
        return PlayPauseButton{};
    default:
        return std::nullopt;
    }
}

// Calling an empty std::function throws std::bad_function_call, hence the test. Args is deduced
// from the callback and from the arguments, and both must agree: onSeek takes 10.0, while a plain
// int 10 would not compile.
template <class... Args>
void call(const std::function<void(Args...)>& callback, Args... args)
{
    if (callback)
        callback(args...);
}

} // namespace

void TVRemoteGestureHandler::setupGestures(QQuickItem* view)
{
    ORV_LOG(QStringLiteral("setupGestures(on:)"), QStringLiteral("Setting up TV remote gestures"));
    // Set before removeGestures, which returns at once without a player item. If the previous item
    // has been destroyed, the new one is what lets the old window's filter be taken off.
    playerView_ = view;
    removeGestures();
    // An item that is not yet in a window gets no filter, so setup has to run again once it is in
    // one.
    if (!view || !view->window())
        return;
    window_ = view->window();
    window_->installEventFilter(this);
}

void TVRemoteGestureHandler::removeGestures()
{
    if (!playerView_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    // Cleared so that the window comparison in eventFilter can no longer match.
    window_ = nullptr;
}

void TVRemoteGestureHandler::handleSwipe(SwipeDirection direction)
{
    const QString function = QStringLiteral("handleSwipe(_:)");
    switch (direction) {
    case Swipe::right:
        ORV_LOG(function, QStringLiteral("Swipe right - seek forward"));
        call(onSeek, 10.0);
        break;
    case Swipe::left:
        ORV_LOG(function, QStringLiteral("Swipe left - seek backward"));
        call(onSeek, -10.0);
        break;
    case Swipe::up:
        ORV_LOG(function, QStringLiteral("Swipe up - channel up"));
        call(onChannelUp);
        break;
    case Swipe::down:
        ORV_LOG(function, QStringLiteral("Swipe down - channel down"));
        call(onChannelDown);
        break;
    }
}

void TVRemoteGestureHandler::handleTap()
{
    ORV_LOG(QStringLiteral("handleTap(_:)"), QStringLiteral("Play/Pause button pressed"));
    call(onPlayPause);
}

void TVRemoteGestureHandler::handlePress(PressType type)
{
    const QString function = QStringLiteral("handlePress(_:)");
    switch (type) {
    case Press::playPause:
        ORV_LOG(function, QStringLiteral("Play/Pause press"));
        call(onPlayPause);
        break;
    case Press::menu:
        ORV_LOG(function, QStringLiteral("Menu press"));
        call(onMenu);
        break;
    case Press::select:
        ORV_LOG(function, QStringLiteral("Select press"));
        call(onSelect);
        break;
    case Press::upArrow:
        ORV_LOG(function, QStringLiteral("Up arrow press"));
        call(onChannelUp);
        break;
    case Press::downArrow:
        ORV_LOG(function, QStringLiteral("Down arrow press"));
        call(onChannelDown);
        break;
    case Press::leftArrow:
        ORV_LOG(function, QStringLiteral("Left arrow press"));
        call(onSeek, -10.0);
        break;
    case Press::rightArrow:
        ORV_LOG(function, QStringLiteral("Right arrow press"));
        call(onSeek, 10.0);
        break;
    }
}

// The keys the remote stands for are taken here and reach no item, as recognised presses
// do not reach the view. A held key acts once.
bool TVRemoteGestureHandler::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must come before the cast to QKeyEvent below. playerView_ turns null when the
    // item is destroyed, and from then on keys pass through untouched.
    if (event->type() != QEvent::KeyPress || watched != window_ || !playerView_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<RemoteInput> input = remoteInput(key->key());
    if (!input)
        return false;
    // Tested after the lookup, so repeats of a remote key are swallowed while repeats of other
    // keys still reach the items. Holding the right arrow seeks 10 s once, however many repeats
    // arrive.
    if (key->isAutoRepeat())
        return true;
    if (const auto* press = std::get_if<Press>(&*input))
        handlePress(*press);
    else
        handleTap();
    return true;
}

} // namespace orvane

#include "moc_TVRemoteGestureHandler.cpp"
