#include "settings-pages/ImageCacheCleaner.h"

#include "shell/ImageNetworkFactory.h"
#include "shell/QmlShared.h"

#include <QAbstractNetworkCache>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQuickWindow>
#include <QThreadPool>

#include <memory>

namespace orvane {

namespace {

// The factory's cache is reached through a manager of its own, which shares it under the
// factory's lock.
template <class Call>
auto withCache(ImageNetworkFactory& factory, Call call)
{
    const std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
    return call(*manager->cache());
}

} // namespace

ImageCacheCleaner& ImageCacheCleaner::shared()
{
    static ImageCacheCleaner instance(ImageNetworkFactory::shared());
    return instance;
}

ImageCacheCleaner* ImageCacheCleaner::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

ImageCacheCleaner::ImageCacheCleaner(ImageNetworkFactory& factory, QObject* parent)
    : QObject(parent)
    , factory_(factory)
{}

void ImageCacheCleaner::clear()
{
    QThreadPool::globalInstance()->start(
        [&factory = factory_] { withCache(factory, [](QAbstractNetworkCache& cache) { cache.clear(); }); });
    // Releasing a window's unused resources also drops the decoded pictures no item shows.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            quick->releaseResources();
    }
}

qint64 ImageCacheCleaner::diskCacheSize() const
{
    return withCache(factory_, [](QAbstractNetworkCache& cache) { return cache.cacheSize(); });
}

} // namespace orvane

#include "moc_ImageCacheCleaner.cpp"
