#pragma once

#include <QPropertyAnimation>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The loading mark: a red and a green dot, 12 pixels round, on the horizontal centre line
// of a 72 × 72 square, turning once counter-clockwise every 1.5 s, easing in and out, for
// as long as it is shown. Made larger, it keeps its dots where they are and turns about its
// own centre.
class ORVXRotateAnimationLayer : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qreal side = 72;
    static constexpr qreal dot = 12;
    static constexpr int turnDuration = 1500; // milliseconds

    explicit ORVXRotateAnimationLayer(QQuickItem* parent = nullptr);

    const QPropertyAnimation& turn() const { return turn_; }
    void paint(QPainter* painter) override;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QPropertyAnimation turn_;
};

} // namespace orvane
