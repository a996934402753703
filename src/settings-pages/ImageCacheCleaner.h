#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class ImageNetworkFactory;

// Empties the cache the interface's pictures load through: the image loader's disk cache
// and the pictures Qt Quick keeps decoded in memory. Nothing else is touched.
class ImageCacheCleaner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Over ImageNetworkFactory::shared().
    static ImageCacheCleaner& shared();
    static ImageCacheCleaner* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit ImageCacheCleaner(ImageNetworkFactory& factory, QObject* parent = nullptr);

    // The disk is emptied on a pool thread (a full cache is thousands of files); the memory
    // at once.
    Q_INVOKABLE void clear();

    // The bytes the disk cache holds now.
    qint64 diskCacheSize() const;

private:
    ImageNetworkFactory& factory_;
};

} // namespace orvane
