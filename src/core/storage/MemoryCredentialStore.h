#pragma once

#include "core/storage/CredentialStore.h"

#include <QHash>
#include <QMutex>

namespace orvane {

// Keeps secrets for the life of the object only. Every test program installs one as the
// shared store, so no test touches the user's keyring or files.
class MemoryCredentialStore : public CredentialStore
{
public:
    MemoryCredentialStore() = default;

    bool put(const QString& key, const QString& secret) override;
    std::optional<QString> get(const QString& key) override;
    bool remove(const QString& key) override;

private:
    QMutex mutex_;
    QHash<QString, QString> secrets_;
};

} // namespace orvane
