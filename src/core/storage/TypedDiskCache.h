#pragma once

#include "core/registry/JsonBridge.h"
#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "core/storage/DiskCache.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace orvane {

namespace diskcodec {

// Text as a JSON string; bytes as a JSON string of their Base64 form.
std::optional<QByteArray> encodeText(const QString& text);
std::optional<QString> decodeText(const QByteArray& json, QString* error);
std::optional<QByteArray> encodeBytes(const QByteArray& bytes);
std::optional<QByteArray> decodeBytes(const QByteArray& json, QString* error);

} // namespace diskcodec

// How a TypedDiskCache writes its values: JSON only, records through their own
// to_json/from_json.
template <class T>
struct DiskCodec
{
    static std::optional<QByteArray> encode(const T& value)
    {
        try {
            const nlohmann::ordered_json json = value;
            return QByteArray::fromStdString(dumpJson(json));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    static std::optional<T> decode(const QByteArray& bytes, QString* error)
    {
        try {
            return parseJson<nlohmann::ordered_json>(bytes).template get<T>();
        } catch (const std::exception& failure) {
            *error = jsonErrorText(failure);
            return std::nullopt;
        }
    }
};

template <>
struct DiskCodec<QString>
{
    static std::optional<QByteArray> encode(const QString& value) { return diskcodec::encodeText(value); }
    static std::optional<QString> decode(const QByteArray& bytes, QString* error)
    {
        return diskcodec::decodeText(bytes, error);
    }
};

template <>
struct DiskCodec<QByteArray>
{
    static std::optional<QByteArray> encode(const QByteArray& value) { return diskcodec::encodeBytes(value); }
    static std::optional<QByteArray> decode(const QByteArray& bytes, QString* error)
    {
        return diskcodec::decodeBytes(bytes, error);
    }
};

// The typed memory and disk object cache: values of type T by string key, in a small memory
// layer over JSON files of their own (see DiskCache for how entries are named, ordered and
// written). Entries never expire; they stay until they are replaced or removed. Safe to call
// from any thread.
template <class T>
class TypedDiskCache
{
public:
    using Limits = DiskCache::Limits;

    // Nothing when the folder cannot be made. `name` keeps this cache's entries apart from
    // those of other caches in the same folder.
    static std::unique_ptr<TypedDiskCache> create(const QString& folder, const QString& name,
                                                  Limits limits = {})
    {
        std::unique_ptr<DiskCache> cache =
            DiskCache::create(folder, name, DiskCache::Codec{&encode, &decode}, limits);
        if (!cache)
            return nullptr;
        return std::unique_ptr<TypedDiskCache>(new TypedDiskCache(std::move(cache)));
    }

    void setObject(T value, const QString& key)
    {
        cache_->store(std::make_shared<const T>(std::move(value)), key);
    }
    void setObject(std::shared_ptr<const T> value, const QString& key)
    {
        cache_->store(std::move(value), key);
    }
    // Nothing when the key is absent or its entry does not read as T.
    std::shared_ptr<const T> object(const QString& key)
    {
        return std::static_pointer_cast<const T>(cache_->load(key));
    }
    void removeObject(const QString& key) { cache_->remove(key); }

    void waitForWrites() { cache_->waitForWrites(); }
    QString filePath(const QString& key) const { return cache_->filePath(key); }
    qsizetype memoryCount() const { return cache_->memoryCount(); }

private:
    explicit TypedDiskCache(std::unique_ptr<DiskCache> cache)
        : cache_(std::move(cache))
    {}

    static std::optional<QByteArray> encode(const void* value)
    {
        return DiskCodec<T>::encode(*static_cast<const T*>(value));
    }

    static DiskCache::Value decode(const QByteArray& bytes, QString* error)
    {
        std::optional<T> value = DiskCodec<T>::decode(bytes, error);
        if (!value)
            return nullptr;
        return std::make_shared<const T>(std::move(*value));
    }

    std::unique_ptr<DiskCache> cache_;
};

} // namespace orvane
