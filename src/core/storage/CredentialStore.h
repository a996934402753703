#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The one place where passwords, tokens and other secrets are kept beyond the running process.
// Implementations never write a secret to a log. Stores whose answers take a trip through the
// event loop (the keyring) override the asynchronous forms; the others answer them from the
// synchronous ones.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // True when the secret was stored under the key, replacing any earlier one.
    virtual bool put(const QString& key, const QString& secret) = 0;
    // The secret stored under the key; nothing when there is none or it cannot be read.
    virtual std::optional<QString> get(const QString& key) = 0;
    // True when the key holds no secret afterwards (it may have held none).
    virtual bool remove(const QString& key) = 0;

    // The same operations for callers on a thread with an event loop (the GUI thread): they
    // return at once and call back exactly once, always after the call has returned, on the
    // calling thread. Nothing runs a nested event loop, so no other work of the caller's
    // thread can run inside them. An empty callback is allowed.
    using Done = std::function<void(bool ok)>;
    using Found = std::function<void(std::optional<QString> secret)>;
    virtual void putAsync(const QString& key, const QString& secret, Done done);
    virtual void getAsync(const QString& key, Found found);
    virtual void removeAsync(const QString& key, Done done);

    // The store of this process: the system keyring when a Secret Service answers on the
    // session bus, otherwise an owner-only file in the data folder. Chosen on first use.
    static CredentialStore& shared();
    // Replaces the shared store; references taken from shared() earlier become invalid.
    // For tests, which install one before anything uses it.
    static void installShared(std::unique_ptr<CredentialStore> store);

    // The store shared() would choose on this system.
    static std::unique_ptr<CredentialStore> makeSystemStore();

protected:
    CredentialStore() = default;
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;
};

} // namespace orvane
