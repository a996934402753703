/*
 * Draws another item's texture as a strip of textured quads whose outline follows the rounded
 * corners. The setters and a change of size just schedule an update; updatePaintNode later looks
 * up the source's texture provider and hands it to a PictureNode with the size, radius and corner
 * flags. The node's fill takes rows from outline and the visible part of the picture from cropped,
 * and turns both into vertices and indices.
 */
#include "RoundedPicture.h"

#include "ProvidedTextureNode.h"
#include "RoundedCorner.h"

#include <QPointer>
#include <QSGTextureProvider>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Enough for a 12–16 pixel corner to look round on a 1080p screen.
constexpr int cornerSegments = 8;

// The picture's node.
class PictureNode : public ProvidedTextureNode
{
public:
    void update(QSGTextureProvider* provider, QSizeF size, qreal radius, int corners)
    {
        // Once a provider is destroyed provider_ reads null, so a new one that happens to have the
        // same address still counts as a change.
        if (provider_ == provider && size_ == size && radius_ == radius && corners_ == corners)
            return;
        provider_ = provider;
        size_ = size;
        radius_ = radius;
        corners_ = corners;
        follow(provider);
    }

private:
    void fill(QSGGeometry& geometry, QSGTexture* texture) override
    {
        // Empty geometry draws nothing, and returning here keeps the divisions by width and height
        // below from meeting zero.
        if (!texture || size_.isEmpty()) {
            geometry.allocate(0, 0);
            return;
        }
        const QList<RoundedPicture::Row> rows =
            RoundedPicture::outline(size_, radius_, corners_, cornerSegments);
        const QRectF crop = RoundedPicture::cropped(texture->textureSize(), size_);
        const QRectF atlas = texture->normalizedTextureSubRect();
        const QSizeF pixels = texture->textureSize();
        // Maps an item x to a picture pixel, then to a fraction of the picture, then into the
        // texture's part of its atlas. For a 200×100 picture in a 100×100 area the crop starts at
        // 50, so x = 0 gives 50/200 = 0.25 and x = 100 gives 0.75 if the texture fills its atlas.
        const auto u = [&](qreal x) {
            return atlas.x() + (crop.x() + x / size_.width() * crop.width()) / pixels.width() * atlas.width();
        };
        const auto v = [&](qreal y) {
            return atlas.y() +
                   (crop.y() + y / size_.height() * crop.height()) / pixels.height() * atlas.height();
        };
        geometry.allocate(int(rows.size()) * 2, int(rows.size() - 1) * 6);
        auto* points = geometry.vertexDataAsTexturedPoint2D();
        for (const RoundedPicture::Row& row : rows) {
            points++->set(float(row.left), float(row.y), float(u(row.left)), float(v(row.y)));
            points++->set(float(row.right), float(row.y), float(u(row.right)), float(v(row.y)));
        }
        quint16* indices = geometry.indexDataAsUShort();
        for (int i = 0; i + 1 < rows.size(); ++i) {
            // Even vertices are left ends and odd ones right ends, so offsets 0 and 1 are row i,
            // and 2 and 3 are the row below.
            const auto top = quint16(2 * i);
            for (const int offset : {0, 1, 2, 1, 3, 2})
                *indices++ = quint16(top + offset);
        }
    }

    // The provider last followed, to tell an unchanged update.
    QPointer<QSGTextureProvider> provider_;
    QSizeF size_;
    qreal radius_ = 0;
    int corners_ = 0;
};

// x of the outline at height `dy` into a corner of `radius` (0 at the corner's outer row).
qreal inset(qreal radius, qreal dy)
{
    // With radius 10 and dy 2 this is 8, and the result is 10 - sqrt(100 - 64) = 4. The max keeps
    // a rounding error from putting a negative number under the root.
    const qreal fromCentre = radius - dy;
    return radius - std::sqrt(std::max<qreal>(0, radius * radius - fromCentre * fromCentre));
}

} // namespace

RoundedPicture::RoundedPicture(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void RoundedPicture::setSource(QQuickItem* source)
{
    if (source_ == source)
        return;
    source_ = source;
    Q_EMIT sourceChanged();
    update();
}

void RoundedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    Q_EMIT radiusChanged();
    update();
}

void RoundedPicture::setCorners(int corners)
{
    if (corners_ == corners)
        return;
    corners_ = corners;
    Q_EMIT cornersChanged();
    update();
}

void RoundedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        update();
    }
}

QList<RoundedPicture::Row> RoundedPicture::outline(QSizeF size, qreal radius, int corners, int segments)
{
    // A radius over half the shorter side would make opposite arcs overlap, so 30 on a 100×40 area
    // becomes 20.
    const qreal r = std::clamp<qreal>(radius, 0, std::min(size.width(), size.height()) / 2);
    const auto has = [corners](int corner) { return (corners & corner) != 0; };
    const qreal topLeft = has(RoundedCorner::topLeft) ? r : 0;
    const qreal topRight = has(RoundedCorner::topRight) ? r : 0;
    const qreal bottomLeft = has(RoundedCorner::bottomLeft) ? r : 0;
    const qreal bottomRight = has(RoundedCorner::bottomRight) ? r : 0;

    // The rows: the arcs' sample heights, shared by both sides so each row has two ends.
    QList<qreal> heights{0, size.height()};
    if (r > 0) {
        for (int i = 0; i <= segments; ++i) {
            // Even steps in angle, so the points sit evenly along the arc.
            const qreal dy = r * (1 - std::cos(M_PI / 2 * i / segments));
            heights.append(dy);
            heights.append(size.height() - dy);
        }
    }
    // unique only drops neighbours, so the sort must come first. Repeats are certain: step 0 gives
    // 0 and the full height again, and when r is half the height the upper and lower arcs meet in
    // the middle.
    std::sort(heights.begin(), heights.end());
    heights.erase(
        std::unique(heights.begin(), heights.end(), [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; }),
        heights.end());

    QList<Row> rows;
    rows.reserve(heights.size());
    for (const qreal y : heights) {
        qreal left = 0;
        qreal right = size.width();
        // A square corner has radius 0 here, so neither test can hold for it and its edge stays
        // straight.
        if (y < topLeft)
            left = inset(topLeft, y);
        else if (y > size.height() - bottomLeft)
            left = inset(bottomLeft, size.height() - y);
        if (y < topRight)
            right -= inset(topRight, y);
        else if (y > size.height() - bottomRight)
            right -= inset(bottomRight, size.height() - y);
        rows.append({y, left, right});
    }
    return rows;
}

QRectF RoundedPicture::cropped(QSizeF picture, QSizeF area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // The larger ratio makes the picture cover the area in both directions; the smaller would
    // leave bars.
    const qreal scale = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF shown(area.width() / scale, area.height() / scale);
    return {QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown};
}

// With the threaded render loop this runs on the render thread while the GUI thread waits, which
// is why the item's fields can be read here without a lock.
QSGNode* RoundedPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<PictureNode*>(old);
    QSGTextureProvider* provider =
        source_ && source_->isTextureProvider() ? source_->textureProvider() : nullptr;
    if (!provider || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new PictureNode;
    node->update(provider, size(), radius_, corners_);
    return node;
}

} // namespace orvane
