#pragma once

#include "core/storage/CredentialStore.h"

#include <coroutine>
#include <optional>
#include <utility>

namespace orvane {

// `co_await StoredSecret{key}` reads a secret through the store's asynchronous form, so a
// coroutine on the GUI thread waits for the keyring without running a nested event loop. The
// store answers on the calling thread after getAsync has returned, so resuming from its
// callback never re-enters the suspension.
class StoredSecret
{
public:
    explicit StoredSecret(QString key, CredentialStore& store = CredentialStore::shared())
        : key_(std::move(key))
        , store_(store)
    {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        store_.getAsync(key_, [this, waiting](std::optional<QString> secret) {
            secret_ = std::move(secret);
            waiting.resume();
        });
    }

    std::optional<QString> await_resume() { return std::move(secret_); }

private:
    QString key_;
    CredentialStore& store_;
    std::optional<QString> secret_;
};

} // namespace orvane
