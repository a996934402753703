/*
 * Lets a pull position a paused dismiss animation and then hands it back to run by itself.
 * startInteractiveTransition() attaches the animator, followPull() or update() moves its slide,
 * and finish() or cancel() releases it.
 */
#include "components/Interactor.h"

#include "components/DismissAnimator.h"

#include <algorithm>
#include <cmath>

namespace orvane {

Interactor::Pull Interactor::pull(double dy, double height)
{
    const float ratio = float(dy / height);
    // A view without height gives no ratio at all; it cannot be pulled.
    const float progress = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    // The threshold itself does not finish: 270 of 600 is 0.45 and stays open, 300 of 600 closes.
    return {progress, progress > finishThreshold};
}

Interactor::Interactor(QObject* parent)
    : QObject(parent)
{}

void Interactor::setHasStarted(bool started)
{
    if (hasStarted_ == started)
        return;
    hasStarted_ = started;
    Q_EMIT hasStartedChanged();
}

void Interactor::setShouldFinish(bool finish)
{
    if (shouldFinish_ == finish)
        return;
    shouldFinish_ = finish;
    Q_EMIT shouldFinishChanged();
}

void Interactor::startInteractiveTransition(DismissAnimator* animator)
{
    animator_ = animator;
    if (!animator_)
        return;
    // pause() only takes hold of a running slide, so it must have been started before. Otherwise
    // update() and release() leave it alone.
    animator_->slide().pause();
    update(0);
}

void Interactor::update(qreal percentComplete)
{
    percentComplete = std::clamp(percentComplete, qreal(0), qreal(1));
    if (percentComplete != percentComplete_) {
        percentComplete_ = percentComplete;
        Q_EMIT percentCompleteChanged();
    }
    if (!animator_ || animator_->slide().state() != QAbstractAnimation::Paused)
        return;
    // A slide whose time reaches its end stops by itself, which only finish() may do.
    QPropertyAnimation& slide = animator_->slide();
    const int end = slide.duration();
    // With a duration of 300, 0.5 gives time 150 and 1 gives 299 rather than 300.
    slide.setCurrentTime(std::min(int(std::lround(percentComplete * end)), end - 1));
}

void Interactor::finish()
{
    release(true);
}

void Interactor::cancel()
{
    release(false);
}

void Interactor::release(bool forwards)
{
    if (!animator_)
        return;
    QPropertyAnimation& slide = animator_->slide();
    // Cleared before resuming, so a second finish() or cancel() does nothing.
    animator_ = nullptr;
    if (slide.state() != QAbstractAnimation::Paused)
        return;
    slide.setDirection(forwards ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    slide.resume();
}

void Interactor::followPull(double dy, double height)
{
    const Pull now = pull(dy, height);
    // Set before the progress, so handlers of percentCompleteChanged already see the new decision.
    setShouldFinish(now.shouldFinish);
    update(now.progress);
}

} // namespace orvane

#include "moc_Interactor.cpp"
