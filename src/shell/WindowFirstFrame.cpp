#include "shell/WindowFirstFrame.h"

#include <QEvent>

namespace orvane {

WindowFirstFrame::WindowFirstFrame(QObject* parent)
    : QObject(parent)
{}

WindowFirstFrame::~WindowFirstFrame()
{
    watch(false);
}

void WindowFirstFrame::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    watch(false);
    window_ = window;
    watch(!passed_);
    Q_EMIT windowChanged();
}

void WindowFirstFrame::watch(bool on)
{
    if (!window_)
        return;
    if (!on) {
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
        return;
    }
    // Direct: the flag is set while the render thread holds the frame. Queued: the notice
    // for a window never exposed again, delivered outside any frame (with the basic render
    // loop the signal comes on this thread, in the middle of drawing).
    connect(
        window_, &QQuickWindow::afterSynchronizing, this, [this] { synced_.store(true); },
        Qt::DirectConnection);
    connect(window_, &QQuickWindow::afterSynchronizing, this, &WindowFirstFrame::pass, Qt::QueuedConnection);
    window_->installEventFilter(this);
}

bool WindowFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Before the window handles the exposure, which draws and shows its next frame.
    if (watched == window_ && event->type() == QEvent::Expose && synced_.load())
        pass();
    return QObject::eventFilter(watched, event);
}

void WindowFirstFrame::pass()
{
    if (passed_)
        return;
    passed_ = true;
    watch(false);
    Q_EMIT passedChanged();
}

} // namespace orvane
