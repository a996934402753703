#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QWindow>

#include <functional>

namespace orvane {

// Turns the remote into player callbacks for the item it is set up on: swipes right and
// left seek 10 s, up and down change channel, the Play/Pause button toggles playback, and
// pressed buttons map to seek, channel, play/pause, menu and select. Keys stand in for the
// remote: the arrows (the touch surface) and Enter and Escape/Back arrive as presses,
// Space and the media play/pause keys as the Play/Pause button. Each reaction logs a line
// first; an absent callback makes it do nothing more. GUI thread only.
class TVRemoteGestureHandler : public QObject
{
    Q_OBJECT

public:
    // The platform's direction and press values.
    enum class SwipeDirection
    {
        right = 1,
        left = 2,
        up = 4,
        down = 8,
    };
    enum class PressType
    {
        upArrow = 0,
        downArrow = 1,
        leftArrow = 2,
        rightArrow = 3,
        select = 4,
        menu = 5,
        playPause = 6,
    };

    using QObject::QObject;

    std::function<void(double seconds)> onSeek;
    std::function<void()> onPlayPause;
    std::function<void()> onMenu;
    std::function<void()> onChannelUp;
    std::function<void()> onChannelDown;
    std::function<void()> onSelect;

    QQuickItem* playerView() const { return playerView_; }
    // The window whose remote keys this handler takes; empty before the first setup.
    QWindow* gestureWindow() const { return window_; }

    // Takes the remote's keys of the item's window from now on, once however often it
    // is set up.
    void setupGestures(QQuickItem* view);
    // Gives the keys back; once the item is gone it does nothing.
    void removeGestures();

    void handleSwipe(SwipeDirection direction);
    void handleTap();
    void handlePress(PressType type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> playerView_;
    QPointer<QWindow> window_;
};

} // namespace orvane
