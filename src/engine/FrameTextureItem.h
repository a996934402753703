#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Shows the newest frame it was given, scaled to fit and centred on black. Frames are
// handed over on the GUI thread; the scene graph turns the latest one into a texture at
// its next frame, so frames that arrive faster than the screen refreshes are dropped.
class FrameTextureItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int framesShown READ framesShown NOTIFY frameChanged)

public:
    explicit FrameTextureItem(QQuickItem* parent = nullptr);

    // Takes the frame as the picture to show. A null or empty image keeps the previous one.
    void updateTexture(const QImage& frame);

    QImage texture() const { return texture_; }
    int framesShown() const { return framesShown_; }

Q_SIGNALS:
    void frameChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QImage texture_;
    bool textureChanged_ = false;
    int framesShown_ = 0;
};

} // namespace orvane
