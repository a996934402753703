#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QPolygonF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A band of one colour turned about its centre and cut where it leaves this item: a card's
// corner ribbon drawn as the polygon that shows. A clip around a turned rectangle would make
// each card's ribbon a batch root of its own, which splits the shadows, borders and titles of
// a row into a draw per card; the cut polygon needs no clip and batches with the rest. The
// software scene graph does not draw it (the host clips a rectangle there).
//
// With a `source` (an Image) the colour is that picture's within `sourceRect`, a patch of one
// colour, and the band is drawn with the picture's texture: a card whose other pieces are drawn
// from the same picture then merges its band into their draw.
class RibbonBand : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The band before it is turned, in this item's coordinates.
    Q_PROPERTY(QRectF band READ band WRITE setBand NOTIFY bandChanged)
    // Degrees clockwise about the band's centre, as an item's rotation.
    Q_PROPERTY(qreal angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The picture that gives the colour in place of `color`, and its patch of that colour, in
    // its pixels.
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QRectF sourceRect READ sourceRect WRITE setSourceRect NOTIFY sourceRectChanged)

public:
    explicit RibbonBand(QQuickItem* parent = nullptr);

    QRectF band() const { return band_; }
    void setBand(const QRectF& band);
    qreal angle() const { return angle_; }
    void setAngle(qreal angle);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QQuickItem* source() const { return source_; }
    void setSource(QQuickItem* source);
    QRectF sourceRect() const { return sourceRect_; }
    void setSourceRect(const QRectF& rect);

    // The part of `band`, turned by `angle`, that lies within (0, 0, area): a convex polygon,
    // empty when nothing of the band is inside.
    static QPolygonF outline(const QRectF& band, qreal angle, QSizeF area);
    // How far along the turned band a label whose ink is `ink` (from the band's top left
    // corner, before it is turned) must move for all its ink to lie half a pixel or more inside
    // (0, 0, area): the least such move, 0 when it lies there already, NaN when no move
    // along the band brings it inside (the host clips then).
    static qreal labelShift(const QRectF& band, const QRectF& ink, qreal angle, QSizeF area);
    // The same for this band and a line of `text` in `font` whose baseline starts at `origin`
    // (from the band's top left corner), inside this item.
    Q_INVOKABLE qreal labelShift(const QString& text, const QFont& font, QPointF origin) const;

Q_SIGNALS:
    void bandChanged();
    void angleChanged();
    void colorChanged();
    void sourceChanged();
    void sourceRectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QRectF band_;
    qreal angle_ = 0;
    QColor color_ = Qt::white;
    QPointer<QQuickItem> source_;
    QRectF sourceRect_;
};

} // namespace orvane
