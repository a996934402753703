#pragma once

#include "core/storage/CredentialStore.h"

#include <chrono>

namespace QKeychain {
class Job;
}

namespace orvane {

// Secrets in the user's keyring through the freedesktop Secret Service.
class KeychainCredentialStore : public CredentialStore
{
public:
    // Items are filed under this service name in the keyring.
    explicit KeychainCredentialStore(QString service = QStringLiteral("orvane"));

    // Whether a Secret Service is registered on the session bus right now.
    static bool secretServiceAvailable();

    bool put(const QString& key, const QString& secret) override;
    std::optional<QString> get(const QString& key) override;
    bool remove(const QString& key) override;

private:
    // Starts the job and waits for it; false when it did not finish in time.
    bool run(QKeychain::Job& job) const;

    QString service_;
    std::chrono::milliseconds timeout_ = std::chrono::seconds(30);
};

} // namespace orvane
