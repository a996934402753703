#pragma once

// The account page's world: a real site manager over a temporary store (StoreFixture), a
// credential store the test can make refuse, a recorded page-data reload and a delay the test
// fires by hand.

#include "shell/StoreFixture.h"

#include "core/platform/NotificationCenter.h"
#include "core/storage/MemoryCredentialStore.h"
#include "pages/AccountPageState.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace orvane::test {

// Answers through the event loop, as the keyring does; reads and writes can be made to fail.
class AccountCredentialStore : public MemoryCredentialStore
{
public:
    void putAsync(const QString& key, const QString& secret, Done done) override
    {
        const bool kept = !refuseWrites && put(key, secret);
        QTimer::singleShot(0, [done, kept] {
            if (done)
                done(kept);
        });
    }
    void getAsync(const QString& key, Found found) override
    {
        const std::optional<QString> secret = failReads ? std::nullopt : get(key);
        QTimer::singleShot(0, [found, secret] {
            if (found)
                found(secret);
        });
    }

    bool refuseWrites = false;
    bool failReads = false;
};

class AccountFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        auto store = std::make_unique<AccountCredentialStore>();
        credentials = store.get();
        CredentialStore::installShared(std::move(store));
        switches = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("RefreshAfterSiteSwitch"), nullptr,
            [this](const QString&, const QVariantMap&) { ++switchNotices; });
    }

    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(switches);
        CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
        StoreFixture::TearDown();
    }

    AccountPageState::Dependencies dependencies()
    {
        return {
            .siteManager = &siteManager(),
            .credentials = credentials,
            .notifications = nullptr,
            .reloadPageData = [this]() -> QCoro::Task<> {
                ++pageReloads;
                co_return;
            },
            .schedule =
                [this](std::chrono::milliseconds delay, QObject*, std::function<void()> work) {
                    delays.push_back(delay);
                    delayed.push_back(std::move(work));
                },
        };
    }

    // Runs the delayed work that is due, as the timer would.
    void fireDelayed()
    {
        auto due = std::move(delayed);
        delayed.clear();
        for (auto& work : due)
            work();
    }

    // A stored site; the first one becomes current.
    QString addAccountSite(const QString& address, const QString& name)
    {
        QString id;
        addSite(address, &id);
        siteManager().site(id)->name = name;
        data->save();
        siteManager().fetchSitesSync();
        return id;
    }

    AccountCredentialStore* credentials = nullptr;
    NotificationCenter::Token switches = 0;
    int switchNotices = 0;
    int pageReloads = 0;
    std::vector<std::chrono::milliseconds> delays;
    std::vector<std::function<void()>> delayed;
};

} // namespace orvane::test
