#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Draws another item's picture (an Image, usually hidden) as a nine-patch over its own area,
// as a BorderImage with `border` on every side does: the corners at their size, the edges
// stretched along, the middle stretched both ways. A shadow whose middle lies under a card's
// opaque picture can leave the middle out (`hollow`, with that picture as `cover`): the
// rasteriser would otherwise fill and test the hidden middle on every frame. Rims that share a
// picture share its texture and batch together. Without a texture provider (the software scene
// graph) nothing is drawn, and the host draws a BorderImage.
class NinePatchRim : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    // The corner's size in the picture's pixels and on the screen.
    Q_PROPERTY(qreal border READ border WRITE setBorder NOTIFY borderChanged)
    // The middle is left out while this is set and `cover`'s picture has no alpha channel:
    // the host says the cover is shown whole over the middle, the texture says it is opaque.
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY hollowChanged)
    // The item (an Image, usually hidden) whose picture lies over the middle.
    Q_PROPERTY(QQuickItem* cover READ cover WRITE setCover NOTIFY coverChanged)

public:
    explicit NinePatchRim(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return source_; }
    void setSource(QQuickItem* source);
    qreal border() const { return border_; }
    void setBorder(qreal border);
    bool hollow() const { return hollow_; }
    void setHollow(bool hollow);
    QQuickItem* cover() const { return cover_; }
    void setCover(QQuickItem* cover);

    // A patch: where it is drawn in an area and what part of the picture it shows, in
    // fractions of the picture's width and height.
    struct Patch
    {
        QRectF target;
        QRectF source;
        bool operator==(const Patch&) const = default;
    };
    // The patches of `area` for a picture of `picture` pixels, the middle one last and only
    // with `centre`. A border larger than half the area or the picture is held to half.
    static QList<Patch> patches(QSizeF area, QSizeF picture, qreal border, bool centre);

Q_SIGNALS:
    void sourceChanged();
    void borderChanged();
    void hollowChanged();
    void coverChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QPointer<QQuickItem> source_;
    qreal border_ = 0;
    bool hollow_ = false;
    QPointer<QQuickItem> cover_;
};

} // namespace orvane
