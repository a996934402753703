#include "engine/FrameTextureItem.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>

#include <memory>

namespace orvane {

namespace {

// Black behind the picture, the picture on top; owns the texture it shows.
class FrameNode final : public QSGNode
{
public:
    explicit FrameNode(QQuickWindow* window)
        : background_(window->createRectangleNode())
        , picture_(window->createImageNode())
    {
        background_->setColor(Qt::black);
        picture_->setFiltering(QSGTexture::Linear);
        appendChildNode(background_);
    }

    void setTexture(std::unique_ptr<QSGTexture> texture)
    {
        picture_->setTexture(texture.get());
        texture_ = std::move(texture);
    }

    void setGeometry(const QRectF& bounds)
    {
        background_->setRect(bounds);
        if (!texture_)
            return;
        QSizeF fitted = QSizeF(texture_->textureSize()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QPointF origin(bounds.x() + (bounds.width() - fitted.width()) / 2,
                             bounds.y() + (bounds.height() - fitted.height()) / 2);
        picture_->setRect(QRectF(origin, fitted));
        // Only a picture with its texture and place may join the tree: the renderer looks at
        // it as soon as it does.
        if (!picture_->parent())
            appendChildNode(picture_);
    }

    ~FrameNode() override
    {
        // Not yet a child until the first texture: delete it ourselves then.
        if (!picture_->parent())
            delete picture_;
    }

private:
    QSGRectangleNode* background_;
    QSGImageNode* picture_;
    std::unique_ptr<QSGTexture> texture_;
};

} // namespace

FrameTextureItem::FrameTextureItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void FrameTextureItem::updateTexture(const QImage& frame)
{
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return;
    texture_ = frame;
    textureChanged_ = true;
    ++framesShown_;
    update();
    Q_EMIT frameChanged();
}

QSGNode* FrameTextureItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // The GUI thread waits while this runs, so the frame can be read without a lock.
    auto* node = static_cast<FrameNode*>(oldNode);
    const bool fresh = !node;
    if (fresh)
        node = new FrameNode(window());
    // A new node (a new window, or a scene graph made again) needs the frame again too.
    if ((textureChanged_ || fresh) && !texture_.isNull()) {
        node->setTexture(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(texture_)));
        textureChanged_ = false;
    }
    node->setGeometry(boundingRect());
    return node;
}

} // namespace orvane

#include "moc_FrameTextureItem.cpp"
