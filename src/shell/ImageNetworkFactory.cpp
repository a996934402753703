#include "shell/ImageNetworkFactory.h"

#include "core/net/ReplyGuard.h"
#include "core/storage/AppPaths.h"

#include <QAbstractNetworkCache>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>

namespace orvane {

// One manager's view of the shared disk cache: every call goes to it under the factory's lock.
class ImageNetworkFactory::SharedCache final : public QAbstractNetworkCache
{
public:
    SharedCache(ImageNetworkFactory& factory, QObject* parent)
        : QAbstractNetworkCache(parent)
        , factory_(factory)
    {}

    template <class Call>
    auto locked(Call call) const
    {
        QMutexLocker lock(&factory_.mutex_);
        return call(*factory_.diskCache_);
    }

    QNetworkCacheMetaData metaData(const QUrl& url) override
    {
        return locked([&](auto& c) { return c.metaData(url); });
    }
    void updateMetaData(const QNetworkCacheMetaData& metaData) override
    {
        locked([&](auto& c) { c.updateMetaData(metaData); });
    }
    QIODevice* data(const QUrl& url) override
    {
        return locked([&](auto& c) { return c.data(url); });
    }
    bool remove(const QUrl& url) override
    {
        return locked([&](auto& c) { return c.remove(url); });
    }
    qint64 cacheSize() const override
    {
        return locked([&](auto& c) { return c.cacheSize(); });
    }
    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override
    {
        return locked([&](auto& c) { return c.prepare(metaData); });
    }
    void insert(QIODevice* device) override
    {
        locked([&](auto& c) { c.insert(device); });
    }
    void clear() override
    {
        locked([&](auto& c) { c.clear(); });
    }

private:
    ImageNetworkFactory& factory_;
};

class ImageNetworkFactory::Manager final : public QNetworkAccessManager
{
public:
    Manager(ImageNetworkFactory& factory, QObject* parent)
        : QNetworkAccessManager(parent)
        , factory_(factory)
    {
        setCache(new SharedCache(factory, this));
    }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& original, QIODevice* body) override
    {
        QNetworkRequest request(original);
        const QString userAgent = factory_.userAgent();
        if (!userAgent.isEmpty())
            request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        // Artwork changes rarely: a stored copy is used before the network is asked.
        if (!request.attribute(QNetworkRequest::CacheLoadControlAttribute).isValid())
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        // Qt Quick asks for pipelining, but a server (or a proxy before it) that reads only the
        // first of several requests sent ahead on one connection answers the others late or
        // never, and each answer then goes to the request before it: one item's picture shows
        // on another item's card. Requests wait for the answer before them on their connection.
        request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
        net::boundDecompression(request, net::pictureAnswerLimits, net::ReplyGuard::Body::leftInReply);
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, body);
        // Qt Quick reads a picture whole once it has arrived: a server that sends without end
        // is cut off at the picture bound and deadline, and the picture fails to load.
        new net::ReplyGuard(reply, net::pictureAnswerLimits, net::ReplyGuard::Body::leftInReply, reply);
        return reply;
    }

private:
    ImageNetworkFactory& factory_;
};

ImageNetworkFactory& ImageNetworkFactory::shared()
{
    static ImageNetworkFactory factory(defaultFolder());
    return factory;
}

QString ImageNetworkFactory::defaultFolder()
{
    return paths::cacheDir() + QStringLiteral("/images");
}

ImageNetworkFactory::ImageNetworkFactory(QString cacheFolder, qint64 maximumCacheSize)
    : cacheFolder_(std::move(cacheFolder))
    , diskCache_(std::make_unique<QNetworkDiskCache>())
{
    diskCache_->setCacheDirectory(cacheFolder_);
    diskCache_->setMaximumCacheSize(maximumCacheSize);
}

ImageNetworkFactory::~ImageNetworkFactory() = default;

QNetworkAccessManager* ImageNetworkFactory::create(QObject* parent)
{
    return new Manager(*this, parent);
}

void ImageNetworkFactory::setUserAgent(const QString& userAgent)
{
    const bool headerSafe = !userAgent.contains(QLatin1Char('\r')) && !userAgent.contains(QLatin1Char('\n'));
    QMutexLocker lock(&mutex_);
    userAgent_ = headerSafe ? userAgent : QString();
}

QString ImageNetworkFactory::userAgent() const
{
    QMutexLocker lock(&mutex_);
    return userAgent_;
}

} // namespace orvane
