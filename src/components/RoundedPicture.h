#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Draws the picture of another item (an Image, usually hidden) into its own area with the
// chosen corners rounded, cropped to fill the area keeping its shape. The rounding is in the
// geometry: no offscreen texture, no mask, so it costs what a plain Image costs and batches
// with its neighbours. Without a texture provider (the software scene graph) nothing is drawn
// and the host shows the source as it is.
class RoundedPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // RoundedCorner flags.
    Q_PROPERTY(int corners READ corners WRITE setCorners NOTIFY cornersChanged)

public:
    explicit RoundedPicture(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return source_; }
    void setSource(QQuickItem* source);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    int corners() const { return corners_; }
    void setCorners(int corners);

    // The outline of `size` with `corners` rounded by `radius`, as rows from top to bottom:
    // each row is a y with the left and right x of the outline there. Convex and monotone in
    // y, so consecutive rows make a strip of quads.
    struct Row
    {
        qreal y;
        qreal left;
        qreal right;
        bool operator==(const Row&) const = default;
    };
    static QList<Row> outline(QSizeF size, qreal radius, int corners, int segments);
    // The part of a picture of `picture` pixels that fills `area` keeping its shape, centred.
    static QRectF cropped(QSizeF picture, QSizeF area);

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void cornersChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QPointer<QQuickItem> source_;
    qreal radius_ = 0;
    int corners_ = 0xf;
};

} // namespace orvane
