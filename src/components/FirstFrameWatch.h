#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>

namespace orvane {

// Turns `drawn` on, once and for good, when a frame holding its owner has been synchronised for
// drawing after `armed`: work that can wait for the first picture (a page, cards below the
// screen, pages beside the one in view) starts then, while the render thread draws it.
//
// Only a synchronisation that starts after the watch is armed and in its window counts. The
// window reports synchronisations from the render thread; a report still queued from a frame
// synchronised before the owner was made (the window's first exposures, say) would otherwise
// mark a page drawn before any frame held it, and the work meant for later would go into its
// first frame after all.
//
// The report is taken at the latest when the window's next frame is asked for (an exposure or
// an update request), after what was queued on the GUI thread before it: the window's first
// exposures come in pairs, and the second one's frame would otherwise be drawn, with nothing
// new in it, before the work started by the first.
class FirstFrameWatch : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

public:
    explicit FirstFrameWatch(QQuickItem* parent = nullptr);
    ~FirstFrameWatch() override;

    bool armed() const { return armed_; }
    void setArmed(bool armed);
    bool drawn() const { return drawn_; }

Q_SIGNALS:
    void armedChanged();
    void drawnChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewatch();
    void markDrawn();
    void stopWatching();

    bool armed_ = true;
    bool drawn_ = false;
    QMetaObject::Connection synchronised_;
    QPointer<QQuickWindow> watched_;
    // Set where the window synchronises, read on the GUI thread before the window's next frame.
    std::atomic_bool reported_ = false;
};

} // namespace orvane
