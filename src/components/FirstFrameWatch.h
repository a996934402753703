#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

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

private:
    void rewatch();
    void markDrawn();

    bool armed_ = true;
    bool drawn_ = false;
    QMetaObject::Connection synchronised_;
};

} // namespace orvane
