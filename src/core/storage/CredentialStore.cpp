/*
 * Holds the one credential store of the process and supplies the default asynchronous forms.
 * shared() picks the store on first use, the keyring if a Secret Service is there and a file
 * otherwise, unless installShared() put one in place before. The default asynchronous forms do
 * their work on the calling thread and put off only the answer.
 */
#include "core/storage/CredentialStore.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"
#include "core/storage/FileCredentialStore.h"
#include "core/storage/KeychainCredentialStore.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

#include <mutex>

namespace orvane {

namespace {

QMutex& sharedMutex()
{
    static QMutex mutex;
    return mutex;
}

std::unique_ptr<CredentialStore>& sharedStore()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}

} // namespace

CredentialStore& CredentialStore::shared()
{
    // The lock covers choosing the store, not using it. makeSystemStore() runs while it is held,
    // so it must not call shared(): QMutex is not recursive and the thread would block on itself.
    QMutexLocker lock(&sharedMutex());
    if (!sharedStore())
        sharedStore() = makeSystemStore();
    return *sharedStore();
}

void CredentialStore::installShared(std::unique_ptr<CredentialStore> store)
{
    QMutexLocker lock(&sharedMutex());
    sharedStore() = std::move(store);
}

namespace {

// Calls back from the calling thread's event loop, so that a caller never hears the answer
// before its own call has returned.
template <typename Result>
void answerLater(std::function<void(Result)> callback, Result result)
{
    // With an empty callback nothing is queued, but the operation itself has already run as the
    // caller's argument.
    if (callback)
        QTimer::singleShot(
            0, [callback = std::move(callback), result = std::move(result)] { callback(result); });
}

} // namespace

void CredentialStore::putAsync(const QString& key, const QString& secret, Done done)
{
    answerLater(std::move(done), put(key, secret));
}

void CredentialStore::getAsync(const QString& key, Found found)
{
    answerLater(std::move(found), get(key));
}

void CredentialStore::removeAsync(const QString& key, Done done)
{
    answerLater(std::move(done), remove(key));
}

std::unique_ptr<CredentialStore> CredentialStore::makeSystemStore()
{
    if (KeychainCredentialStore::secretServiceAvailable())
        return std::make_unique<KeychainCredentialStore>();

    const QString path = paths::dataDir() + QStringLiteral("/credentials.json");
    // Keeps the message to one per process, however often a store is made.
    static std::once_flag logged;
    std::call_once(logged, [&path] {
        ORV_LOG(
            "shared()",
            QStringLiteral("no Secret Service on the session bus; keeping secrets in the owner-only file %1")
                .arg(path));
    });
    return std::make_unique<FileCredentialStore>(path);
}

} // namespace orvane
