/*
 * Paints a picture as up to nine textured quads in one scene-graph node. The item's setters store
 * a value, signal it and request an update; updatePaintNode() then passes all values to a RimNode.
 * The node builds its vertices from patches(), which works out the layout without touching the
 * scene graph. Whether the middle is drawn can also depend on the cover's texture, so the node
 * remembers its last answer and reports itself stale when that changes.
 */
#include "NinePatchRim.h"

#include "ProvidedTextureNode.h"

#include <QPointer>
#include <QSGTextureProvider>

#include <algorithm>

namespace orvane {

namespace {

// The rim's node.
class RimNode : public ProvidedTextureNode
{
public:
    // All values are stored before follow(), so that a refill it leads to reads the new ones.
    void update(QSGTextureProvider* provider, QRectF part, QSizeF size, qreal border, qreal edge, bool hollow,
                bool coverNamed, QSGTextureProvider* cover)
    {
        part_ = part;
        size_ = size;
        border_ = border;
        edge_ = edge;
        hollow_ = hollow;
        coverNamed_ = coverNamed;
        cover_ = cover;
        follow(provider);
    }

private:
    // The middle is drawn unless it is empty or an opaque picture covers it.
    bool centre() const
    {
        if (!hollow_)
            return true;
        // Hollow without a named cover leaves the middle out for good. With one named, the middle
        // stays until the cover has a texture without alpha; dropping it earlier would show a hole
        // while the cover loads.
        if (!coverNamed_)
            return false;
        QSGTexture* cover = cover_ ? cover_->texture() : nullptr;
        return !cover || cover->hasAlphaChannel();
    }

    // The cover's texture can arrive or change without any property of the rim changing, so the
    // answer is compared with the one the geometry was built from.
    bool stale() const override { return centre() != centre_; }

    void fill(QSGGeometry& geometry, QSGTexture* texture) override
    {
        centre_ = centre();
        const QSizeF picture = texture ? QSizeF(texture->textureSize()) : QSizeF();
        const QRectF part = part_.isEmpty() ? QRectF(QPointF(), picture) : part_;
        const QList<NinePatchRim::Patch> patches =
            texture ? NinePatchRim::patches(size_, part.size(), border_, centre_, edge_)
                    : QList<NinePatchRim::Patch>();
        // Four vertices and two triangles a patch, so nine patches need 36 vertices and 54
        // indices, well within 16-bit indices. Without a texture both counts are 0 and the loop
        // below, with its divisions by the picture's size, does not run.
        geometry.allocate(int(patches.size()) * 4, int(patches.size()) * 6);
        // The patches' fractions of the part, as fractions of the texture (itself maybe a part
        // of the renderer's atlas).
        const QRectF atlas = texture ? texture->normalizedTextureSubRect() : QRectF();
        // For a picture 200 wide, a part at x 50 with width 100 and x = 1, this is (50 + 100) /
        // 200 = 0.75 of the picture. If the picture starts at 0.25 in the atlas and spans 0.5 of
        // it, the result is 0.625.
        const auto u = [&](qreal x) {
            return float(atlas.x() + (part.x() + x * part.width()) / picture.width() * atlas.width());
        };
        const auto v = [&](qreal y) {
            return float(atlas.y() + (part.y() + y * part.height()) / picture.height() * atlas.height());
        };
        auto* points = geometry.vertexDataAsTexturedPoint2D();
        quint16* indices = geometry.indexDataAsUShort();
        quint16 first = 0;
        for (const NinePatchRim::Patch& patch : patches) {
            const QRectF& t = patch.target;
            const QRectF& s = patch.source;
            points++->set(float(t.left()), float(t.top()), u(s.left()), v(s.top()));
            points++->set(float(t.right()), float(t.top()), u(s.right()), v(s.top()));
            points++->set(float(t.left()), float(t.bottom()), u(s.left()), v(s.bottom()));
            points++->set(float(t.right()), float(t.bottom()), u(s.right()), v(s.bottom()));
            // The vertices are top left, top right, bottom left, bottom right; the two triangles
            // share the diagonal between the middle two.
            for (const int offset : {0, 1, 2, 1, 3, 2})
                *indices++ = quint16(first + offset);
            first += 4;
        }
    }

    bool hollow_ = false;
    // The picture over the middle, when one is named.
    bool coverNamed_ = false;
    QPointer<QSGTextureProvider> cover_;
    QRectF part_;
    QSizeF size_;
    qreal border_ = 0;
    qreal edge_ = 0;
    // What centre() returned at the last fill(), for stale() to compare with.
    bool centre_ = true;
};

} // namespace

NinePatchRim::NinePatchRim(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void NinePatchRim::setSource(QQuickItem* source)
{
    if (source_ == source)
        return;
    source_ = source;
    Q_EMIT sourceChanged();
    update();
}

void NinePatchRim::setBorder(qreal border)
{
    // The comparison is relative, so against 0 only another 0 counts as equal and a small first
    // border is not lost.
    if (qFuzzyCompare(border_, border))
        return;
    border_ = border;
    Q_EMIT borderChanged();
    update();
}

void NinePatchRim::setEdge(qreal edge)
{
    if (qFuzzyCompare(edge_, edge))
        return;
    edge_ = edge;
    Q_EMIT edgeChanged();
    update();
}

void NinePatchRim::setHollow(bool hollow)
{
    if (hollow_ == hollow)
        return;
    hollow_ = hollow;
    Q_EMIT hollowChanged();
    update();
}

void NinePatchRim::setCover(QQuickItem* cover)
{
    if (cover_ == cover)
        return;
    cover_ = cover;
    Q_EMIT coverChanged();
    update();
}

void NinePatchRim::setSourceRect(const QRectF& rect)
{
    if (sourceRect_ == rect)
        return;
    sourceRect_ = rect;
    Q_EMIT sourceRectChanged();
    update();
}

void NinePatchRim::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone leaves the geometry as it is, since the patches are in the item's own
    // coordinates.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QList<NinePatchRim::Patch> NinePatchRim::patches(QSizeF area, QSizeF picture, qreal border, bool centre,
                                                 qreal edge)
{
    // Also keeps the divisions by the picture's sides below from dividing by zero.
    if (area.isEmpty() || picture.isEmpty())
        return {};
    // On the screen and in the picture, the corner is held to half of either side.
    const qreal bx = std::clamp<qreal>(border, 0, std::min(area.width(), picture.width()) / 2);
    const qreal by = std::clamp<qreal>(border, 0, std::min(area.height(), picture.height()) / 2);
    // Grid lines on the item (xs, ys) and as fractions of the picture (us, vs). An area of 200×30,
    // a picture of 100×100 and a border of 20 give bx 20 and by 15: xs is 0, 20, 180, 200, ys is
    // 0, 15, 15, 30, and the middle row has no height.
    const qreal xs[] = {0, bx, area.width() - bx, area.width()};
    const qreal ys[] = {0, by, area.height() - by, area.height()};
    const qreal us[] = {0, bx / picture.width(), 1 - bx / picture.width(), 1};
    const qreal vs[] = {0, by / picture.height(), 1 - by / picture.height(), 1};
    QList<Patch> patches;
    patches.reserve(9);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The middle is added after the loop, which keeps it last in the list.
            if (row == 1 && column == 1)
                continue;
            QRectF target(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            QRectF source(QPointF(us[column], vs[row]), QPointF(us[column + 1], vs[row + 1]));
            // A straight edge without the middle beside it: only its outer `edge` pixels.
            if (!centre && edge > 0 && (row == 1) != (column == 1)) {
                const bool horizontal = row != 1;
                // Target and source are cut by the same number of pixels, so the line keeps its
                // thickness. With a border of 20, an edge of 4 and a picture 100 high, the top
                // strip is 4 high and shows the fractions 0 to 0.04.
                const qreal thickness = std::min(edge, horizontal ? by : bx);
                const qreal inPicture = thickness / (horizontal ? picture.height() : picture.width());
                if (row == 0) {
                    target.setBottom(thickness);
                    source.setBottom(inPicture);
                } else if (row == 2) {
                    target.setTop(area.height() - thickness);
                    source.setTop(1 - inPicture);
                } else if (column == 0) {
                    target.setRight(thickness);
                    source.setRight(inPicture);
                } else {
                    target.setLeft(area.width() - thickness);
                    source.setLeft(1 - inPicture);
                }
            }
            // Drops patches without area, such as the whole middle row in the example above, or
            // all corners and edges when the border is 0.
            if (target.isEmpty())
                continue;
            patches.append({target, source});
        }
    }
    const QRectF middle(QPointF(xs[1], ys[1]), QPointF(xs[2], ys[2]));
    if (centre && !middle.isEmpty())
        patches.append({middle, QRectF(QPointF(us[1], vs[1]), QPointF(us[2], vs[2]))});
    return patches;
}

// Runs while the GUI thread is blocked for the scene graph's synchronisation, which is why it can
// read the item's members directly.
QSGNode* NinePatchRim::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<RimNode*>(old);
    QSGTextureProvider* provider =
        source_ && source_->isTextureProvider() ? source_->textureProvider() : nullptr;
    // With nothing to draw the old node goes; a new one is made when a provider and a size are
    // there again.
    if (!provider || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new RimNode;
    QSGTextureProvider* cover = cover_ && cover_->isTextureProvider() ? cover_->textureProvider() : nullptr;
    // Whether a cover is named is passed apart from its provider, so a cover that provides no
    // texture keeps the middle drawn.
    node->update(provider, sourceRect_, size(), border_, edge_, hollow_, cover_ != nullptr, cover);
    return node;
}

} // namespace orvane
