#include "components/BackdropWash.h"

#include "components/WashMesh.h"

#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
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

// A scene graph draws the mesh when it runs on a graphics API (the software one does not).
bool drawsMeshes(QQuickWindow* window)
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

// The wash as one opaque node: blending is off unless the item's opacity asks for it, so the
// renderer draws it in its opaque pass.
class WashNode : public QSGGeometryNode
{
public:
    WashNode()
        : geometry_(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, QSGGeometry::UnsignedIntType)
    {
        geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&geometry_);
        material_.setFlag(QSGMaterial::Blending, false);
        setMaterial(&material_);
    }

    void setMesh(const WashMesh& mesh)
    {
        const int columns = int(mesh.xs.size());
        const int rows = int(mesh.ys.size());
        if (columns < 2 || rows < 2) {
            geometry_.allocate(0, 0);
            markDirty(DirtyGeometry);
            return;
        }
        geometry_.allocate(columns * rows, (columns - 1) * (rows - 1) * 6);
        QSGGeometry::ColoredPoint2D* points = geometry_.vertexDataAsColoredPoint2D();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QRgb color = mesh.colors[size_t(row * columns + column)];
                points++->set(mesh.xs[size_t(column)], mesh.ys[size_t(row)], uchar(qRed(color)),
                              uchar(qGreen(color)), uchar(qBlue(color)), 255);
            }
        }
        quint32* indices = geometry_.indexDataAsUInt();
        for (int row = 0; row + 1 < rows; ++row) {
            for (int column = 0; column + 1 < columns; ++column) {
                const quint32 topLeft = quint32(row * columns + column);
                const quint32 bottomLeft = topLeft + quint32(columns);
                for (quint32 index :
                     {topLeft, topLeft + 1, bottomLeft, topLeft + 1, bottomLeft + 1, bottomLeft})
                    *indices++ = index;
            }
        }
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry geometry_;
    QSGVertexColorMaterial material_;
};

} // namespace

BackdropWash::BackdropWash(QQuickItem* parent)
    : QQuickItem(parent)
    , drawn_(drawsMeshes(nullptr))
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
    meshChanged();
}

void BackdropWash::setMaterialColor(const QColor& color)
{
    if (materialColor_ == color)
        return;
    materialColor_ = color;
    Q_EMIT materialColorChanged();
    meshChanged();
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
        const bool drawn = drawsMeshes(data.window);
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
        meshChanged();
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
    meshChanged();
    if (wasReady != ready())
        Q_EMIT readyChanged();
}

void BackdropWash::meshChanged()
{
    meshDirty_ = true;
    update();
}

QSGNode* BackdropWash::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<WashNode*>(old);
    if (!drawn_ || width() <= 0 || height() <= 0) {
        delete node;
        meshDirty_ = true;
        return nullptr;
    }
    if (!node) {
        node = new WashNode;
        meshDirty_ = true;
    }
    if (meshDirty_) {
        node->setMesh(washMesh(picture_, size(), pictureOpacity_, materialColor_));
        meshDirty_ = false;
    }
    return node;
}

} // namespace orvane

#include "moc_BackdropWash.cpp"
