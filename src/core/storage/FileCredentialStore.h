#pragma once

#include "core/storage/CredentialStore.h"
#include "core/storage/TypedValueFile.h"

#include <QMutex>
#include <QVariantMap>

namespace orvane {

// Secrets in one file readable by its owner only (0600, in the 0700 data folder). Used when
// no Secret Service answers; the file is as safe as the user's account, not encrypted.
class FileCredentialStore : public CredentialStore
{
public:
    explicit FileCredentialStore(const QString& filePath);

    bool put(const QString& key, const QString& secret) override;
    std::optional<QString> get(const QString& key) override;
    bool remove(const QString& key) override;

private:
    TypedValueFile file_;
    QMutex mutex_;
    QVariantMap secrets_;
};

} // namespace orvane
