/*
 * Closes a sheet by animating its `y` with one reusable property animation. The constructor sets
 * what stays the same for every slide and forwards the animation's signals; animateTransition()
 * fills in the items' positions and starts it.
 */
#include "components/DismissAnimator.h"

#include "components/EaseInOut.h"

namespace orvane {

DismissAnimator::DismissAnimator(QObject* parent)
    : QObject(parent)
{
    slide_.setPropertyName("y");
    slide_.setDuration(transitionDuration);
    slide_.setEasingCurve(easeInOut());
    connect(&slide_, &QAbstractAnimation::stateChanged, this,
            [this](QAbstractAnimation::State now, QAbstractAnimation::State before) {
                // running() counts a paused slide as running, so a switch between Paused and
                // Running is not announced.
                if (now == QAbstractAnimation::Stopped || before == QAbstractAnimation::Stopped)
                    Q_EMIT runningChanged();
            });
    connect(&slide_, &QAbstractAnimation::finished, this,
            [this] { Q_EMIT transitionFinished(slide_.direction() == QAbstractAnimation::Forward); });
}

bool DismissAnimator::animateTransition(QQuickItem* dismissed, QQuickItem* revealed)
{
    if (!dismissed || !revealed || running())
        return false;
    slide_.setTargetObject(dismissed);
    // An earlier slide may have been left playing backward, so the direction is set anew.
    slide_.setDirection(QAbstractAnimation::Forward);
    slide_.setStartValue(dismissed->y());
    slide_.setEndValue(revealed->height());
    slide_.start();
    return true;
}

} // namespace orvane

#include "moc_DismissAnimator.cpp"
