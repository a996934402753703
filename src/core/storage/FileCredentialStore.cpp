#include "core/storage/FileCredentialStore.h"

#include <QMutexLocker>

namespace orvane {

FileCredentialStore::FileCredentialStore(const QString& filePath)
    : file_(filePath)
    , secrets_(file_.load())
{}

bool FileCredentialStore::put(const QString& key, const QString& secret)
{
    QMutexLocker lock(&mutex_);
    QVariantMap updated = secrets_;
    updated.insert(key, secret);
    // Memory follows the file only when the file took the change, so that a secret the
    // caller was told is stored is one that survives a restart.
    if (!file_.save(updated))
        return false;
    secrets_ = std::move(updated);
    return true;
}

std::optional<QString> FileCredentialStore::get(const QString& key)
{
    QMutexLocker lock(&mutex_);
    const QVariant secret = secrets_.value(key);
    if (secret.typeId() != QMetaType::QString)
        return std::nullopt;
    return secret.toString();
}

bool FileCredentialStore::remove(const QString& key)
{
    QMutexLocker lock(&mutex_);
    if (!secrets_.contains(key))
        return true;
    QVariantMap updated = secrets_;
    updated.remove(key);
    if (!file_.save(updated))
        return false;
    secrets_ = std::move(updated);
    return true;
}

} // namespace orvane
