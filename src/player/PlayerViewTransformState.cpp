/*
 * Stores the picture's turn and zoom and emits after each store, so a slot that reads the getter
 * finds the new value.
 */
#include "player/PlayerViewTransformState.h"

namespace orvane {

PlayerViewTransformState::PlayerViewTransformState(QObject* parent)
    : QObject(parent)
{}

void PlayerViewTransformState::setRotationAngle(double degrees)
{
    rotationAngle_ = degrees;
    Q_EMIT rotationAngleChanged();
}

void PlayerViewTransformState::setScaleFactor(double scale)
{
    scaleFactor_ = scale;
    Q_EMIT scaleFactorChanged();
}

} // namespace orvane

#include "moc_PlayerViewTransformState.cpp"
