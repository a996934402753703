#pragma once

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/KVStorage.h"
#include "core/storage/MemoryCredentialStore.h"
#include "drives/DriveManager.h"
#include "model/CacheStorage.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <nlohmann/json.hpp>

#include <memory>

namespace orvane::test {

// A real CacheStorage in the test's temporary data folder, registered under KVStorage as
// start-up does, that a test can close and open again to stand for a restart.
class DriveListFixture : public ::testing::Test
{
protected:
    // A credential store of its own too, as in a process of its own: the items earlier tests
    // left would otherwise be this test's to sweep.
    DriveListFixture()
    {
        CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
        open();
    }
    ~DriveListFixture() override
    {
        emptySharedList();
        BeanContainer::shared().removeAllBeans<KVStorage>();
    }

    void open()
    {
        storage = std::make_shared<CacheStorage>();
        BeanContainer::shared().removeAllBeans<KVStorage>();
        BeanContainer::shared().setBean<KVStorage>(storage);
    }

    // Everything on disk, then a fresh store over the same folder.
    void restart()
    {
        storage->waitForWrites();
        storage.reset();
        open();
    }

    void store(const QByteArray& bytes, const QString& key = DriveManager::storeKey)
    {
        storage->setObject(bytes, key);
        restart();
    }

    // Until the list's save no longer waits for the credential store.
    static bool listSaved(const DriveManager& list)
    {
        return test::waitUntil([&] { return !list.isSaving(); });
    }

    QByteArray stored(const QString& key = DriveManager::storeKey) const
    {
        return storage->getObject<QByteArray>(key).value_or(QByteArray());
    }

    nlohmann::ordered_json storedJson() const
    {
        return nlohmann::ordered_json::parse(stored().toStdString());
    }

    // Every byte the store keeps on disk, whatever its key.
    QByteArray allStoredFiles() const
    {
        storage->waitForWrites();
        QByteArray all;
        QDirIterator files(CacheStorage::defaultFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    std::shared_ptr<CacheStorage> storage;

private:
    // The process's drive list lives as long as the process: a test leaves it as the next
    // test finds it in a process of its own, with no drive and none current.
    static void emptySharedList()
    {
        DriveManager& list = DriveManager::shared();
        for (const std::shared_ptr<Drive>& drive : list.drives())
            list.remove(drive);
        if (list.drive())
            list.select(nullptr);
        // Its saves end here, in this test's store, not in the next test.
        listSaved(list);
    }
};

} // namespace orvane::test
