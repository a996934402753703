#pragma once

#include <QObject>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The slide that closes a presented sheet: over 0.6 s, easing in and out, the sheet moves
// down until its top edge meets the bottom of the page it reveals. A pull on the sheet can
// hold the slide and move it by hand (Interactor); letting go plays it on or back.
class DismissAnimator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr int transitionDuration = 600; // milliseconds

    explicit DismissAnimator(QObject* parent = nullptr);

    // Starts the slide of `dismissed` from where it stands to y = height of `revealed`.
    // Without either item, or while a slide is under way, nothing happens and the answer
    // is false.
    Q_INVOKABLE bool animateTransition(QQuickItem* dismissed, QQuickItem* revealed);

    bool running() const { return slide_.state() != QAbstractAnimation::Stopped; }
    QPropertyAnimation& slide() { return slide_; }

Q_SIGNALS:
    // `completed` is false when the slide was played back to its start.
    void transitionFinished(bool completed);
    void runningChanged();

private:
    QPropertyAnimation slide_;
};

} // namespace orvane
