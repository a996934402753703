#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class DismissAnimator;

// Drives a sheet's closing slide by hand while the viewer pulls the sheet down: the slide
// stands still and follows update(); finish() plays the rest forwards, cancel() plays it
// back. The owner keeps `hasStarted` (a pull drives the dismissal) and `shouldFinish`
// (letting go now closes the sheet).
class Interactor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasStarted READ hasStarted WRITE setHasStarted NOTIFY hasStartedChanged)
    Q_PROPERTY(bool shouldFinish READ shouldFinish WRITE setShouldFinish NOTIFY shouldFinishChanged)
    Q_PROPERTY(qreal percentComplete READ percentComplete NOTIFY percentCompleteChanged)

public:
    static constexpr float finishThreshold = 0.45f;

    struct Pull
    {
        float progress = 0;
        bool shouldFinish = false;
    };

    // A pull `dy` down a view `height` tall: the part of the height covered, in single
    // precision and limited to 0…1 (a pull upwards is 0), and whether it is past 45 %.
    static Pull pull(double dy, double height);

    explicit Interactor(QObject* parent = nullptr);

    bool hasStarted() const { return hasStarted_; }
    void setHasStarted(bool started);
    bool shouldFinish() const { return shouldFinish_; }
    void setShouldFinish(bool finish);
    qreal percentComplete() const { return percentComplete_; }

    // Holds the animator's slide where it is; from now on it moves only by update().
    Q_INVOKABLE void startInteractiveTransition(DismissAnimator* animator);
    Q_INVOKABLE void update(qreal percentComplete);
    Q_INVOKABLE void finish();
    Q_INVOKABLE void cancel();
    // The pull's progress and decision in one step: sets `shouldFinish` and updates.
    Q_INVOKABLE void followPull(double dy, double height);

Q_SIGNALS:
    void hasStartedChanged();
    void shouldFinishChanged();
    void percentCompleteChanged();

private:
    void release(bool forwards);

    bool hasStarted_ = false;
    bool shouldFinish_ = false;
    qreal percentComplete_ = 0;
    QPointer<DismissAnimator> animator_;
};

} // namespace orvane
