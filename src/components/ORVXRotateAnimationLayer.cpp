/*
 * Paints two dots and spins them by animating the item's rotation, so turning needs no repainting.
 * The constructor only sets the animation up; itemChange() starts and stops it.
 */
#include "components/ORVXRotateAnimationLayer.h"

#include "components/EaseInOut.h"

#include <QPainter>

namespace orvane {

ORVXRotateAnimationLayer::ORVXRotateAnimationLayer(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , turn_(this, "rotation")
{
    setSize({side, side});
    setAntialiasing(true);
    turn_.setStartValue(0.0);
    // Positive angles turn clockwise in Qt, hence the minus; a full turn ends where it began, so
    // the loops join without a jump.
    turn_.setEndValue(-360.0);
    turn_.setDuration(turnDuration);
    turn_.setEasingCurve(easeInOut());
    turn_.setLoopCount(-1);
}

void ORVXRotateAnimationLayer::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::red);
    // 30 is (72 - 12) / 2, which centres the dot vertically; the other dot's 60 + 12 reaches the
    // right edge.
    painter->drawEllipse(QRectF(0, 30, dot, dot));
    painter->setBrush(Qt::green);
    painter->drawEllipse(QRectF(60, 30, dot, dot));
}

// It turns only while it is shown; nothing animates out of sight.
void ORVXRotateAnimationLayer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged && change != ItemSceneChange)
        return;
    if (isVisible() && window())
        turn_.start();
    else
        turn_.stop();
}

} // namespace orvane

#include "moc_ORVXRotateAnimationLayer.cpp"
