#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Draws another item's picture (an Image, usually hidden) as a nine-patch over its own area,
// as a BorderImage with `border` on every side does: the corners at their size, the edges
// stretched along, the middle stretched both ways. A frame whose middle is empty, or a shadow
// whose middle lies under a card's opaque picture, can leave the middle out (`hollow`, with
// that picture as `cover`): the rasteriser would otherwise fill and test or blend the middle on
// every frame for nothing. Rims that share a picture share its texture and batch together.
// A rim can take its nine-patch from a part of a larger picture (`sourceRect`): pieces of a card
// drawn from one picture share one texture and merge into one draw across cards.
// Without a texture provider (the software scene graph) nothing is drawn, and the host draws a
// BorderImage.
class NinePatchRim : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    // The corner's size in the picture's pixels and on the screen.
    Q_PROPERTY(qreal border READ border WRITE setBorder NOTIFY borderChanged)
    // How far in from the outside the straight edges are drawn while the middle is left out,
    // when less than the border: a frame whose picture is empty between its line and the
    // middle then draws the line, not the empty band beside it. 0 is the border.
    Q_PROPERTY(qreal edge READ edge WRITE setEdge NOTIFY edgeChanged)
    // The middle is left out: always, or with a `cover` named, while that picture's texture has
    // no alpha channel (the host sets this only while the cover is shown whole over the middle).
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY hollowChanged)
    Q_PROPERTY(QQuickItem* cover READ cover WRITE setCover NOTIFY coverChanged)
    // The part of the source's picture drawn, in its pixels; empty for the whole picture. The
    // picture must repeat the part's edge pixels around it, so that filtering at its edges does
    // not reach its neighbours.
    Q_PROPERTY(QRectF sourceRect READ sourceRect WRITE setSourceRect NOTIFY sourceRectChanged)

public:
    explicit NinePatchRim(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return source_; }
    void setSource(QQuickItem* source);
    qreal border() const { return border_; }
    void setBorder(qreal border);
    qreal edge() const { return edge_; }
    void setEdge(qreal edge);
    bool hollow() const { return hollow_; }
    void setHollow(bool hollow);
    QQuickItem* cover() const { return cover_; }
    void setCover(QQuickItem* cover);
    QRectF sourceRect() const { return sourceRect_; }
    void setSourceRect(const QRectF& rect);

    // A patch: where it is drawn in an area and what part of the picture it shows, in
    // fractions of the picture's width and height.
    struct Patch
    {
        QRectF target;
        QRectF source;
        bool operator==(const Patch&) const = default;
    };
    // The patches of `area` for a picture of `picture` pixels, the middle one last and only
    // with `centre`. A border larger than half the area or the picture is held to half; without
    // the middle the straight edges reach `edge` in from the outside when that is less.
    static QList<Patch> patches(QSizeF area, QSizeF picture, qreal border, bool centre, qreal edge = 0);

Q_SIGNALS:
    void sourceChanged();
    void borderChanged();
    void edgeChanged();
    void hollowChanged();
    void coverChanged();
    void sourceRectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QPointer<QQuickItem> source_;
    qreal border_ = 0;
    qreal edge_ = 0;
    bool hollow_ = false;
    QPointer<QQuickItem> cover_;
    QRectF sourceRect_;
};

} // namespace orvane
