#pragma once

#include <QMutex>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>

#include <memory>

class QNetworkDiskCache;

namespace orvane {

// The image loader's network: every manager it makes sends the configured User-Agent and
// shares one disk cache, so artwork fetched once is served from disk afterwards, in QML
// images and in C++ loads alike. Requests are never pipelined. Safe to use from any thread
// (Qt Quick makes managers on its image-loading threads).
class ImageNetworkFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 defaultCacheSize = 256 * 1024 * 1024;

    // Over $XDG_CACHE_HOME/orvane/images.
    static ImageNetworkFactory& shared();
    static QString defaultFolder();

    explicit ImageNetworkFactory(QString cacheFolder, qint64 maximumCacheSize = defaultCacheSize);
    ~ImageNetworkFactory() override;

    QNetworkAccessManager* create(QObject* parent) override;

    // Where the disk cache keeps its files, as given.
    const QString& cacheFolder() const { return cacheFolder_; }

    // Sent with every request made from now on; an empty text or one with a line break
    // sends Qt's own.
    void setUserAgent(const QString& userAgent);
    QString userAgent() const;

private:
    class Manager;
    class SharedCache;

    const QString cacheFolder_;
    mutable QMutex mutex_;
    QString userAgent_;
    // Used by every manager's cache under mutex_.
    std::unique_ptr<QNetworkDiskCache> diskCache_;
};

} // namespace orvane
