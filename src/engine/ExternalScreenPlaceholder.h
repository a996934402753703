#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What the player page shows while its video plays on an external display: a 200 × 200
// symbol of a screen with a triangle below it, centred in the page.
class ExternalScreenPlaceholder : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qreal side = 200;

    explicit ExternalScreenPlaceholder(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace orvane
