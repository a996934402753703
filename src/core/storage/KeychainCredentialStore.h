#pragma once

#include "core/storage/CredentialStore.h"

#include <chrono>
#include <functional>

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

    // The synchronous forms wait for the keyring in a local event loop: only for callers
    // that own their thread's loop. Everything on the GUI thread uses the asynchronous ones.
    bool put(const QString& key, const QString& secret) override;
    std::optional<QString> get(const QString& key) override;
    bool remove(const QString& key) override;

    void putAsync(const QString& key, const QString& secret, Done done) override;
    void getAsync(const QString& key, Found found) override;
    void removeAsync(const QString& key, Done done) override;

private:
    // Starts the job and waits for it; false when it did not finish in time.
    bool run(QKeychain::Job& job) const;
    // Starts the job and returns; `finished` gets the job once it is done, or nothing when
    // it did not finish in time. The job is deleted after that.
    void start(QKeychain::Job* job, std::function<void(const QKeychain::Job*)> finished) const;

    QString service_;
    std::chrono::milliseconds timeout_ = std::chrono::seconds(30);
};

} // namespace orvane
