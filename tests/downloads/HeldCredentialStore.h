#pragma once

#include "core/storage/CredentialStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace orvane::test {

// A credential store that answers through the event loop, as the keyring does, and can hold
// its reads until the test releases them, or refuse its writes.
class HeldCredentialStore : public CredentialStore
{
public:
    bool put(const QString& key, const QString& secret) override
    {
        ++puts;
        if (refusePuts)
            return false;
        secrets.insert(key, secret);
        return true;
    }
    std::optional<QString> get(const QString& key) override
    {
        if (!secrets.contains(key))
            return std::nullopt;
        return secrets.value(key);
    }
    bool remove(const QString& key) override
    {
        secrets.remove(key);
        return true;
    }

    void putAsync(const QString& key, const QString& secret, Done done) override
    {
        const bool ok = put(key, secret);
        QTimer::singleShot(0, &alive_, [done, ok] {
            if (done)
                done(ok);
        });
    }
    void getAsync(const QString& key, Found found) override
    {
        auto answer = [this, key, found] {
            if (found)
                found(get(key));
        };
        if (holdGets)
            heldGets.append(answer);
        else
            QTimer::singleShot(0, &alive_, answer);
    }

    void releaseGets()
    {
        holdGets = false;
        const auto held = std::exchange(heldGets, {});
        for (const auto& answer : held)
            answer();
    }

    QHash<QString, QString> secrets;
    bool holdGets = false;
    bool refusePuts = false;
    int puts = 0;

private:
    QList<std::function<void()>> heldGets;
    // An answer still queued when the store goes (a test that did not wait for it) goes too.
    QObject alive_;
};

} // namespace orvane::test
