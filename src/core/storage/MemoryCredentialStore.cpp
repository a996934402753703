/*
 * Credential store over one hash in memory; put, get and remove each hold the same mutex for their
 * whole body, so calls from several threads take turns.
 */
#include "core/storage/MemoryCredentialStore.h"

#include <QMutexLocker>

namespace orvane {

bool MemoryCredentialStore::put(const QString& key, const QString& secret)
{
    QMutexLocker lock(&mutex_);
    secrets_.insert(key, secret);
    return true;
}

std::optional<QString> MemoryCredentialStore::get(const QString& key)
{
    QMutexLocker lock(&mutex_);
    const auto it = secrets_.constFind(key);
    if (it == secrets_.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryCredentialStore::remove(const QString& key)
{
    QMutexLocker lock(&mutex_);
    secrets_.remove(key);
    return true;
}

} // namespace orvane
