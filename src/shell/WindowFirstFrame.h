#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <atomic>

namespace orvane {

// Tells the GUI thread that a window has taken its first frame for drawing, so that what
// is not in that frame can be made without holding it back. `passed` turns true once the
// render thread has synchronised that frame: when the window is exposed again (a window
// system exposes a new window twice: mapped, then drawn into), or when the render thread's
// notice arrives, whichever comes first. Made before that second exposure, the rest of the
// screen goes out with the frame it draws, instead of after an extra, unchanged one.
class WindowFirstFrame : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool passed READ passed NOTIFY passedChanged)

public:
    explicit WindowFirstFrame(QObject* parent = nullptr);
    ~WindowFirstFrame() override;

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    bool passed() const { return passed_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void windowChanged();
    void passedChanged();

private:
    void watch(bool on);
    void pass();

    QPointer<QQuickWindow> window_;
    // Set on the render thread, read on this one.
    std::atomic<bool> synced_{false};
    bool passed_ = false;
};

} // namespace orvane
