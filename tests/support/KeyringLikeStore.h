#pragma once

#include "core/storage/CredentialStore.h"
#include "core/storage/MemoryCredentialStore.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace orvane::test {

// Answers only through the event loop, as the keyring does. Its synchronous calls spin a
// nested loop the way a keyring-backed one must, and are counted: code on the GUI thread
// must never make one.
class KeyringLikeStore : public CredentialStore
{
public:
    bool put(const QString& key, const QString& secret) override
    {
        spin();
        return memory.put(key, secret);
    }
    std::optional<QString> get(const QString& key) override
    {
        spin();
        return memory.get(key);
    }
    bool remove(const QString& key) override
    {
        spin();
        return memory.remove(key);
    }
    // An answer still on its way when the store goes (at the end of a test) comes all the
    // same, as a keyring's may: it reads the items it shares, never the store.
    void putAsync(const QString& key, const QString& secret, Done done) override
    {
        later([items = items_, key, secret] { return items->put(key, secret); }, std::move(done));
    }
    void getAsync(const QString& key, Found found) override
    {
        later([items = items_, key] { return items->get(key); }, std::move(found));
    }
    void removeAsync(const QString& key, Done done) override
    {
        later([items = items_, key] { return items->remove(key); }, std::move(done));
    }

private:
    const std::shared_ptr<MemoryCredentialStore> items_ = std::make_shared<MemoryCredentialStore>();

public:
    MemoryCredentialStore& memory = *items_;
    int nestedLoops = 0;

private:
    void spin()
    {
        ++nestedLoops;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }

    template <typename Work, typename Callback>
    static void later(Work work, Callback callback)
    {
        QTimer::singleShot(0, [work = std::move(work), callback = std::move(callback)] {
            auto result = work();
            if (callback)
                callback(std::move(result));
        });
    }
};

// Puts a store in place of the shared one for the life of the object.
struct InstalledKeyringLikeStore
{
    InstalledKeyringLikeStore()
    {
        auto owned = std::make_unique<KeyringLikeStore>();
        store = owned.get();
        CredentialStore::installShared(std::move(owned));
    }
    ~InstalledKeyringLikeStore()
    {
        CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
    }

    KeyringLikeStore* store = nullptr;
};

} // namespace orvane::test
