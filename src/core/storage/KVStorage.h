#pragma once

#include "core/registry/BeanProxy.h"
#include "core/storage/KVClass.h"
#include "core/storage/KVObject.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace orvane {

// Small records kept by string key. Implementations: the local CacheStorage (registered in
// the BeanContainer under this interface at start-up) and ORVXICloudKVStorage.
class KVStorage
{
public:
    virtual ~KVStorage() = default;

    // Each write answers whether the store took the value.
    virtual bool setBool(bool value, const QString& key) = 0;
    virtual bool getBoolForKey(const QString& key) = 0;
    virtual bool setString(const QString& value, const QString& key) = 0;
    virtual std::optional<QString> getStringForKey(const QString& key) = 0;
    virtual bool setObject(const KVObject& value, const QString& key) = 0;
    // No value when the key holds nothing that reads as `kind`.
    virtual KVObject getObjectOfClass(const KVClass& kind, const QString& key) = 0;
    virtual void removeKey(const QString& key) = 0;

    // Optional: stores the value without the named top-level JSON keys. A store that does
    // not offer it stores nothing and answers false.
    virtual bool setObject(const KVObject& /*value*/, const QString& /*key*/,
                           const QStringList& /*blockList*/)
    {
        return false;
    }

    template <class T>
    std::optional<T> getObject(const QString& key)
    {
        return getObjectOfClass(KVClass::of<T>(), key).template value<T>();
    }

protected:
    KVStorage() = default;
    KVStorage(const KVStorage&) = delete;
    KVStorage& operator=(const KVStorage&) = delete;
};

class KVStorageProxy final : public BeanProxyOf<KVStorage>
{
public:
    bool setBool(bool value, const QString& key) override { return forward(&KVStorage::setBool, value, key); }
    bool getBoolForKey(const QString& key) override { return forward(&KVStorage::getBoolForKey, key); }
    bool setString(const QString& value, const QString& key) override
    {
        return forward(&KVStorage::setString, value, key);
    }
    std::optional<QString> getStringForKey(const QString& key) override
    {
        return forward(&KVStorage::getStringForKey, key);
    }
    bool setObject(const KVObject& value, const QString& key) override
    {
        return forward(
            static_cast<bool (KVStorage::*)(const KVObject&, const QString&)>(&KVStorage::setObject), value,
            key);
    }
    KVObject getObjectOfClass(const KVClass& kind, const QString& key) override
    {
        return forward(&KVStorage::getObjectOfClass, kind, key);
    }
    void removeKey(const QString& key) override { forward(&KVStorage::removeKey, key); }
    bool setObject(const KVObject& value, const QString& key, const QStringList& blockList) override
    {
        return forward(static_cast<bool (KVStorage::*)(const KVObject&, const QString&, const QStringList&)>(
                           &KVStorage::setObject),
                       value, key, blockList);
    }
};
ORV_BEAN_PROXY(KVStorage, KVStorageProxy)

// getObject() on a worker thread of the global pool, for values that take long to read
// (album lists run to megabytes): a future that can be kept and awaited later.
template <class T>
QFuture<std::shared_ptr<const T>> readObjectInBackground(std::shared_ptr<KVStorage> storage, QString key)
{
    auto promise = std::make_shared<QPromise<std::shared_ptr<const T>>>();
    QFuture<std::shared_ptr<const T>> future = promise->future();
    promise->start();
    if (!storage) {
        promise->addResult(std::shared_ptr<const T>());
        promise->finish();
        return future;
    }
    QThreadPool::globalInstance()->start([storage, key, promise] {
        promise->addResult(storage->getObjectOfClass(KVClass::of<T>(), key).template share<T>());
        promise->finish();
    });
    return future;
}

// The same, awaited. Await it from a thread with an event loop.
template <class T>
QCoro::Task<std::shared_ptr<const T>> getObjectInBackground(std::shared_ptr<KVStorage> storage, QString key)
{
    QFuture<std::shared_ptr<const T>> future = readObjectInBackground<T>(std::move(storage), std::move(key));
    co_return co_await future;
}

} // namespace orvane
