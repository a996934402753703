/*
 * Draws a turned rectangle, cut to the item's bounds, as a fan of triangles, and works out how far
 * a label must slide along it to stay inside. The setters store a value, signal it and request an
 * update; the paint step then cuts the polygon afresh and hands it to one of two node kinds. One
 * samples a picture's texture when the source provides one, the other carries the colour in its
 * vertices.
 */
#include "RibbonBand.h"

#include "ProvidedTextureNode.h"

#include <QFontMetricsF>
#include <QSGGeometryNode>
#include <QSGTextureProvider>
#include <QSGVertexColorMaterial>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace orvane {

namespace {

// Keeps the part of a convex polygon on the inner side of one edge of the area.
QPolygonF cut(const QPolygonF& polygon, const std::function<qreal(QPointF)>& inside)
{
    QPolygonF kept;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        const qreal da = inside(a);
        const qreal db = inside(b);
        if (da >= 0)
            kept << a;
        // The edge crosses the border here: with da = 3 and db = -1 the crossing lies 3/4 of the
        // way from a to b. One value is negative and the other is not, so the divisor cannot be 0.
        if ((da >= 0) != (db >= 0))
            kept << a + (b - a) * (da / (da - db));
    }
    return kept;
}

// `band` turned by `angle` degrees clockwise about its centre, as an item's rotation turns it.
QTransform turnAboutCentre(const QRectF& band, qreal angle)
{
    const QPointF centre = band.center();
    // The product applies from left to right: centre to the origin, turn, then back.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(angle) *
           QTransform::fromTranslate(centre.x(), centre.y());
}

// A fan over the convex outline, as separate triangles so that it merges with its neighbours'
// geometry.
void fanIndices(QSGGeometry* geometry, int corners)
{
    // The caller must have allocated three indices per triangle: 5 corners give (0,1,2), (0,2,3)
    // and (0,3,4), 9 indices.
    quint16* indices = geometry->indexDataAsUShort();
    for (int i = 1; i + 1 < corners; ++i) {
        *indices++ = 0;
        *indices++ = quint16(i);
        *indices++ = quint16(i + 1);
    }
}

// The band drawn with a picture's texture, every corner at the middle of the picture's patch of
// the band's colour: over the same picture as the card's rims, it batches with them.
class SampledBandNode : public ProvidedTextureNode
{
public:
    void update(QSGTextureProvider* provider, const QPolygonF& outline, QRectF patch)
    {
        // Both are stored before follow(), which calls fill() at once.
        outline_ = outline;
        patch_ = patch;
        follow(provider);
    }

private:
    void fill(QSGGeometry& geometry, QSGTexture* texture) override
    {
        const QSize picture = texture ? texture->textureSize() : QSize();
        const int corners = picture.isEmpty() ? 0 : int(outline_.size());
        // With no texture there are no corners, and max keeps the index count at 0 instead of -6.
        geometry.allocate(corners, std::max(0, corners - 2) * 3);
        if (corners > 0) {
            const QRectF atlas = texture->normalizedTextureSubRect();
            const QPointF middle = patch_.center();
            // The texture may be only part of an atlas: a middle at x = 30 in a picture 120 wide,
            // whose part starts at 0.5 and is 0.2 wide, gives u = 0.5 + 0.25 * 0.2 = 0.55.
            const float u = float(atlas.x() + middle.x() / picture.width() * atlas.width());
            const float v = float(atlas.y() + middle.y() / picture.height() * atlas.height());
            auto* points = geometry.vertexDataAsTexturedPoint2D();
            for (const QPointF& p : outline_)
                points++->set(float(p.x()), float(p.y()), u, v);
            fanIndices(&geometry, corners);
        }
    }

    // Kept because preprocess() may refill the geometry for a new texture without another
    // update().
    QPolygonF outline_;
    QRectF patch_;
};

// The band in its own colour, from the vertices.
class ColouredBandNode : public QSGGeometryNode
{
public:
    ColouredBandNode()
        : geometry_(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, QSGGeometry::UnsignedShortType)
    {
        geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&geometry_);
        setMaterial(&material_);
    }

    void update(const QPolygonF& outline, const QColor& colour)
    {
        const int corners = int(outline.size());
        // Needs at least three corners; updatePaintNode() passes no empty outline, and outline()
        // returns none with fewer.
        geometry_.allocate(corners, (corners - 2) * 3);
        const QColor c = colour.toRgb();
        // The vertex colour material expects premultiplied channels: full red at alpha 0.2 is
        // stored as 51.
        const auto premultiplied = [&](float channel) { return uchar(qRound(channel * c.alphaF() * 255)); };
        const uchar r = premultiplied(c.redF());
        const uchar g = premultiplied(c.greenF());
        const uchar b = premultiplied(c.blueF());
        const uchar a = uchar(qRound(c.alphaF() * 255));
        auto* points = geometry_.vertexDataAsColoredPoint2D();
        for (const QPointF& p : outline)
            points++->set(float(p.x()), float(p.y()), r, g, b, a);
        fanIndices(&geometry_, corners);
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry geometry_;
    QSGVertexColorMaterial material_;
};

} // namespace

RibbonBand::RibbonBand(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void RibbonBand::setBand(const QRectF& band)
{
    if (band_ == band)
        return;
    band_ = band;
    Q_EMIT bandChanged();
    update();
}

void RibbonBand::setAngle(qreal angle)
{
    if (qFuzzyCompare(angle_, angle))
        return;
    angle_ = angle;
    Q_EMIT angleChanged();
    update();
}

void RibbonBand::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

void RibbonBand::setSource(QQuickItem* source)
{
    if (source_ == source)
        return;
    source_ = source;
    Q_EMIT sourceChanged();
    update();
}

void RibbonBand::setSourceRect(const QRectF& rect)
{
    if (sourceRect_ == rect)
        return;
    sourceRect_ = rect;
    Q_EMIT sourceRectChanged();
    update();
}

void RibbonBand::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The polygon is in the item's own coordinates, so a move alone does not alter the cut.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QPolygonF RibbonBand::outline(const QRectF& band, qreal angle, QSizeF area)
{
    if (band.isEmpty() || area.isEmpty())
        return {};
    QPolygonF polygon = turnAboutCentre(band, angle).map(QPolygonF(band));
    polygon.removeLast(); // QPolygonF(QRectF) closes the outline with the first corner again
    // Each pass keeps the half plane where the distance is not negative and adds at most one
    // corner, so four corners can become eight.
    polygon = cut(polygon, [](QPointF p) { return p.x(); });
    polygon = cut(polygon, [&](QPointF p) { return area.width() - p.x(); });
    polygon = cut(polygon, [](QPointF p) { return p.y(); });
    polygon = cut(polygon, [&](QPointF p) { return area.height() - p.y(); });
    // A band that only touches the border may leave a point or a line, which encloses no area.
    return polygon.size() >= 3 ? polygon : QPolygonF();
}

qreal RibbonBand::labelShift(const QRectF& band, const QRectF& ink, qreal angle, QSizeF area)
{
    constexpr qreal margin = 0.5;
    const QTransform turn = turnAboutCentre(band, angle);
    const qreal radians = qDegreesToRadians(angle);
    const QPointF along(std::cos(radians), std::sin(radians));
    // Each corner of the ink, moved by s along the band, stays inside on each side for s in
    // an interval; the move is the point of all the intervals' common part nearest to 0.
    qreal lowest = -std::numeric_limits<qreal>::infinity();
    qreal highest = std::numeric_limits<qreal>::infinity();
    const auto keep = [&](qreal position, qreal rate, qreal from, qreal to) {
        // Sliding does not alter this coordinate, so if it is out of range no move helps. The
        // infinite lower bound then empties the interval, because the other axis, whose rate
        // cannot also be 0, sets a finite upper one.
        if (qFuzzyIsNull(rate)) {
            if (position < from || position > to)
                lowest = std::numeric_limits<qreal>::infinity();
            return;
        }
        const qreal a = (from - position) / rate;
        const qreal b = (to - position) / rate;
        // A negative rate swaps the two ends, hence min and max: position 10, rate -0.5 and range
        // 0.5 to 99.5 give 19 and -179.
        lowest = std::max(lowest, std::min(a, b));
        highest = std::min(highest, std::max(a, b));
    };
    for (const QPointF corner : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()}) {
        const QPointF p = turn.map(band.topLeft() + corner);
        keep(p.x(), along.x(), margin, area.width() - margin);
        keep(p.y(), along.y(), margin, area.height() - margin);
    }
    if (lowest > highest)
        return qQNaN();
    // Clamping 0 gives the smallest move: 3 to 8 yields 3, -8 to -3 yields -3, -2 to 5 yields 0.
    // It needs lowest <= highest, which the test above ensures.
    return std::clamp<qreal>(0, lowest, highest);
}

qreal RibbonBand::labelShift(const QString& text, const QFont& font, QPointF origin) const
{
    // The bounding rectangle is relative to the start of the baseline; adding the origin makes it
    // relative to the band's top left corner.
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text).translated(origin);
    return labelShift(band_, ink, angle_, size());
}

QSGNode* RibbonBand::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const QPolygonF polygon = outline(band_, angle_, size());
    // A destroyed source reads as null through the QPointer, and the band falls back to its own
    // colour.
    QSGTextureProvider* provider =
        source_ && source_->isTextureProvider() ? source_->textureProvider() : nullptr;
    if (polygon.isEmpty() || (!provider && color_.alpha() == 0)) {
        delete old;
        return nullptr;
    }
    if (provider) {
        // The old node may be null or of the other kind, from before the source came or went; the
        // cast gives null for both, and a new node takes its place.
        auto* node = dynamic_cast<SampledBandNode*>(old);
        if (!node) {
            delete old;
            node = new SampledBandNode;
        }
        node->update(provider, polygon, sourceRect_);
        return node;
    }
    auto* node = dynamic_cast<ColouredBandNode*>(old);
    if (!node) {
        delete old;
        node = new ColouredBandNode;
    }
    node->update(polygon, color_);
    return node;
}

} // namespace orvane
