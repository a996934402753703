#pragma once

// The album page's store: the real key-value cache in the test's temporary folder, a real
// site manager and scripted facades, with helpers for album lists and page arguments.

#include "shell/StoreFixture.h"

#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/UserDefaults.h"
#include "model/CacheStorage.h"
#include "shell/AlbumPageArgs.h"

namespace orvane::test {

inline const QString albumServer = QStringLiteral("http://127.0.0.1:9001");

inline AlbumPageArgs albumArgs(const QString& id, std::optional<QString> title = QStringLiteral("Films"))
{
    ORVXAlbumModel album;
    album.id = id;
    album.title = std::move(title);
    album.type = QStringLiteral("movies");
    return AlbumPageArgs(album);
}

inline AlbumPageArgs personArgs(std::optional<QString> id,
                                std::optional<QString> name = QStringLiteral("Ada Brook"))
{
    ORVXActorModel actor;
    actor.id = std::move(id);
    actor.name = std::move(name);
    return AlbumPageArgs(std::nullopt, actor);
}

class AlbumStoreFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        storage = std::make_shared<CacheStorage>(folder.filePath("Floppy"), UserDefaults::standard(),
                                                 CloudKeyValueStore::shared());
        BeanContainer::shared().setBean<KVStorage>(storage);
    }

    void cacheAlbum(const QString& siteId, const QString& albumId, const MediaList& items)
    {
        storage->setObject(KVObject(CacheStorage::MediaRecord{.items = items}), siteId + "/album/" + albumId);
        storage->waitForWrites();
    }

    // The ids stored for the album of that site; nothing when no entry is stored.
    std::optional<QStringList> cachedAlbum(const QString& siteId, const QString& albumId)
    {
        storage->waitForWrites();
        const auto entry = storage->getObject<CacheStorage::MediaRecord>(siteId + "/album/" + albumId);
        if (!entry)
            return std::nullopt;
        return idsOf(entry->items.value_or(MediaList()));
    }

    std::shared_ptr<CacheStorage> storage;
};

} // namespace orvane::test
