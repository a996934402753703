#include "components/BackdropWash.h"

#include "components/RoundedPicture.h"
#include "components/WashPicture.h"

#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QtConcurrent>

namespace orvane {

namespace {

// The pictures an engine's washes decoded lately, by address and size: a page opened over
// another with the same background shows it in its first frame, as Qt Quick's Image does from
// its own cache. Each is a few kilobytes.
class WashPictures : public QObject
{
public:
    explicit WashPictures(QObject* parent)
        : QObject(parent)
    {}

    static WashPictures* of(QQmlEngine* engine)
    {
        if (!engine)
            return nullptr;
        // Found by name: without a meta-object of its own, findChild would take any child.
        const QString name = QStringLiteral("orvane.washPictures");
        if (auto* found =
                dynamic_cast<WashPictures*>(engine->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)))
            return found;
        auto* made = new WashPictures(engine);
        made->setObjectName(name);
        return made;
    }

    QImage find(const QString& key) const
    {
        for (const auto& [kept, picture] : pictures_) {
            if (kept == key)
                return picture;
        }
        return {};
    }

    // The latest first; the oldest goes past the limit.
    void keep(const QString& key, const QImage& picture)
    {
        pictures_.removeIf([&](const auto& entry) { return entry.first == key; });
        pictures_.prepend({key, picture});
        if (pictures_.size() > limit)
            pictures_.removeLast();
    }

private:
    static constexpr qsizetype limit = 32;
    QList<std::pair<QString, QImage>> pictures_;
};

QString cacheKey(const QUrl& source, QSize size)
{
    return QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + source.toString();
}

bool fetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("qrc");
}

// A scene graph draws the wash when it runs on a graphics API (the software one does not).
bool drawsWash(QQuickWindow* window)
{
    if (window)
        return QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
    // Before the item is in a window: the backend asked for, which a window's scene graph
    // confirms once the item is shown.
    const QString backend = qEnvironmentVariableIsSet("QT_QUICK_BACKEND")
                                ? qEnvironmentVariable("QT_QUICK_BACKEND")
                                : QQuickWindow::sceneGraphBackend();
    if (!backend.isEmpty() && backend != QLatin1String("rhi"))
        return false;
    return QSGRendererInterface::isApiRhiBased(QQuickWindow::graphicsApi());
}

} // namespace

BackdropWash::BackdropWash(QQuickItem* parent)
    : QQuickItem(parent)
    , drawn_(drawsWash(nullptr))
{
    setFlag(ItemHasContents);
}

BackdropWash::~BackdropWash()
{
    cancel();
}

void BackdropWash::setSource(const QUrl& source)
{
    if (source_ == source)
        return;
    source_ = source;
    Q_EMIT sourceChanged();
    load();
}

void BackdropWash::setSourceSize(QSize size)
{
    if (sourceSize_ == size)
        return;
    sourceSize_ = size;
    Q_EMIT sourceSizeChanged();
    load();
}

void BackdropWash::setPictureOpacity(qreal opacity)
{
    if (qFuzzyCompare(pictureOpacity_, opacity))
        return;
    pictureOpacity_ = opacity;
    Q_EMIT pictureOpacityChanged();
    washChanged();
}

void BackdropWash::setMaterialColor(const QColor& color)
{
    if (materialColor_ == color)
        return;
    materialColor_ = color;
    Q_EMIT materialColorChanged();
    washChanged();
}

void BackdropWash::componentComplete()
{
    QQuickItem::componentComplete();
    load();
}

void BackdropWash::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window) {
        const bool drawn = drawsWash(data.window);
        if (drawn != drawn_) {
            drawn_ = drawn;
            Q_EMIT drawnChanged();
            load();
        }
    }
}

void BackdropWash::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void BackdropWash::cancel()
{
    ++generation_;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void BackdropWash::load()
{
    cancel();
    if (!isComponentComplete())
        return;
    if (!drawn_ || !fetchable(source_) || sourceSize_.isEmpty()) {
        setPicture({});
        return;
    }
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qApp->devicePixelRatio();
    const QSize size = sourceSize_ * ratio;
    WashPictures* pictures = WashPictures::of(qmlEngine(this));
    const QString key = cacheKey(source_, size);
    if (pictures) {
        if (const QImage kept = pictures->find(key); !kept.isNull()) {
            setPicture(kept);
            return;
        }
    }
    // As Image does: the old picture goes while the new one loads.
    setPicture({});
    const quint64 generation = generation_;
    const auto decodeOffThread = [this, generation, key](auto work) {
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, key] {
            watcher->deleteLater();
            const QImage picture = watcher->result();
            if (!picture.isNull()) {
                if (WashPictures* pictures = WashPictures::of(qmlEngine(this)))
                    pictures->keep(key, picture);
            }
            arrived(picture, generation);
        });
        watcher->setFuture(QtConcurrent::run(std::move(work)));
    };
    if (source_.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0) {
        // The resources are read on the pool too, as Image reads a local file.
        decodeOffThread([path = QLatin1Char(':') + source_.path(), size] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? decodeWashPicture(file.readAll(), size) : QImage();
        });
        return;
    }
    QQmlEngine* engine = qmlEngine(this);
    QNetworkAccessManager* network = engine ? engine->networkAccessManager() : nullptr;
    if (!network)
        return;
    QNetworkRequest request(source_);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = network->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation, size, decodeOffThread] {
        reply->deleteLater();
        if (generation != generation_)
            return;
        reply_ = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            return;
        decodeOffThread([encoded = reply->readAll(), size] { return decodeWashPicture(encoded, size); });
    });
}

void BackdropWash::arrived(const QImage& picture, quint64 generation)
{
    if (generation == generation_)
        setPicture(picture);
}

void BackdropWash::setPicture(const QImage& picture)
{
    const bool wasReady = ready();
    if (picture.isNull() && picture_.isNull())
        return;
    picture_ = picture;
    washChanged();
    if (wasReady != ready())
        Q_EMIT readyChanged();
}

void BackdropWash::washChanged()
{
    textureDirty_ = true;
    update();
}

QSGNode* BackdropWash::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (!drawn_ || width() <= 0 || height() <= 0) {
        delete old;
        textureDirty_ = true;
        return nullptr;
    }
    // Either node is opaque, so the renderer draws it in its opaque pass unless the page fades.
    if (picture_.isNull()) {
        // The material over black alone: a plain rectangle, no texture to sample.
        auto* plain = dynamic_cast<QSGRectangleNode*>(old);
        if (!plain) {
            delete old;
            plain = window()->createRectangleNode();
        }
        plain->setRect(boundingRect());
        plain->setColor(QColor::fromRgb(foldedWashColor(qRgba(0, 0, 0, 0), pictureOpacity_, materialColor_)));
        textureDirty_ = true;
        return plain;
    }
    auto* image = dynamic_cast<QSGImageNode*>(old);
    if (!image) {
        delete old;
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        textureDirty_ = true;
    }
    if (textureDirty_) {
        // A few hundred texels; the node deletes the one it had.
        image->setTexture(window()->createTextureFromImage(
            foldedWashPicture(picture_, pictureOpacity_, materialColor_), QQuickWindow::TextureIsOpaque));
        textureDirty_ = false;
    }
    image->setRect(boundingRect());
    // Cropped to the area's shape and centred, as PreserveAspectCrop draws it; the texture's
    // clamped edges and its filter across the crop's edges are the Image's too.
    image->setSourceRect(RoundedPicture::cropped(picture_.size(), size()));
    return image;
}

} // namespace orvane

#include "moc_BackdropWash.cpp"
