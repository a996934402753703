#pragma once

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A rectangle outline in which only the chosen corners are rounded, each with the same
// radius in both directions. Items clip to it with CornerRadius and draw it with
// RoundedCornerShape.
class RoundedCorner
{
    Q_GADGET

public:
    enum Corner
    {
        topLeft = 0x1,
        topRight = 0x2,
        bottomLeft = 0x4,
        bottomRight = 0x8,
        allCorners = topLeft | topRight | bottomLeft | bottomRight,
    };
    Q_DECLARE_FLAGS(Corners, Corner)
    Q_FLAG(Corners)

    constexpr RoundedCorner(qreal radius, Corners corners)
        : radius_(radius)
        , corners_(corners)
    {}

    qreal radius() const { return radius_; }
    Corners corners() const { return corners_; }

    // The outline in `rect`; the radius is limited to half the shorter side.
    QPainterPath path(const QRectF& rect) const;
    // The same outline as SVG path data, for QtQuick.Shapes.
    QString svgPath(const QRectF& rect) const;

private:
    qreal radius_;
    Corners corners_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RoundedCorner::Corners)

// RoundedCorner for QML: the corner flags and the outline as SVG path data.
class RoundedCornerPath : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedCorner)
    QML_SINGLETON
    Q_PROPERTY(int topLeft READ topLeft CONSTANT)
    Q_PROPERTY(int topRight READ topRight CONSTANT)
    Q_PROPERTY(int bottomLeft READ bottomLeft CONSTANT)
    Q_PROPERTY(int bottomRight READ bottomRight CONSTANT)
    Q_PROPERTY(int allCorners READ allCorners CONSTANT)

public:
    using QObject::QObject;

    int topLeft() const { return RoundedCorner::topLeft; }
    int topRight() const { return RoundedCorner::topRight; }
    int bottomLeft() const { return RoundedCorner::bottomLeft; }
    int bottomRight() const { return RoundedCorner::bottomRight; }
    int allCorners() const { return RoundedCorner::allCorners; }

    Q_INVOKABLE QString svgPath(qreal x, qreal y, qreal width, qreal height, qreal radius, int corners) const
    {
        return RoundedCorner(radius, RoundedCorner::Corners(corners)).svgPath(QRectF(x, y, width, height));
    }
};

} // namespace orvane
