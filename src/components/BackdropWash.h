#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace orvane {

// The page background's picture and material as one opaque layer (see WashPicture.h): the
// picture is fetched through the QML engine's network (the app's headers and disk cache; a
// qrc picture is read from the resources), decoded tiny on a pool thread and drawn as one
// texture with the material folded in. Like Qt Quick's Image it shows nothing of the old
// picture while a new one loads (the material over black then) and the new one at once; a
// picture the engine's other washes decoded lately comes back without a load. Only scene
// graphs on a graphics API (the hardware-accelerated ones) are `drawn`; elsewhere the wash
// draws and fetches nothing and its host draws the layers.
class BackdropWash : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // An http(s) or qrc address; anything else shows the material alone.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // The size the picture is decoded to cover, as Image's sourceSize with PreserveAspectCrop.
    Q_PROPERTY(QSize sourceSize READ sourceSize WRITE setSourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(qreal pictureOpacity READ pictureOpacity WRITE setPictureOpacity NOTIFY pictureOpacityChanged)
    Q_PROPERTY(QColor materialColor READ materialColor WRITE setMaterialColor NOTIFY materialColorChanged)
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)
    // The picture has arrived and is drawn.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit BackdropWash(QQuickItem* parent = nullptr);
    ~BackdropWash() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    QSize sourceSize() const { return sourceSize_; }
    void setSourceSize(QSize size);
    qreal pictureOpacity() const { return pictureOpacity_; }
    void setPictureOpacity(qreal opacity);
    QColor materialColor() const { return materialColor_; }
    void setMaterialColor(const QColor& color);
    bool drawn() const { return drawn_; }
    bool ready() const { return !picture_.isNull(); }

    // The decoded picture drawn now (premultiplied), null while there is none.
    QImage picture() const { return picture_; }

Q_SIGNALS:
    void sourceChanged();
    void sourceSizeChanged();
    void pictureOpacityChanged();
    void materialColorChanged();
    void drawnChanged();
    void readyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void load();
    void cancel();
    void arrived(const QImage& picture, quint64 generation);
    void setPicture(const QImage& picture);
    void washChanged();

    QUrl source_;
    QSize sourceSize_{32, 18};
    qreal pictureOpacity_ = 1;
    QColor materialColor_ = Qt::transparent;
    bool drawn_ = false;
    QImage picture_;
    // Raised by every load, so that an answer to an earlier one is dropped.
    quint64 generation_ = 0;
    QPointer<QNetworkReply> reply_;
    bool textureDirty_ = true;
};

} // namespace orvane
