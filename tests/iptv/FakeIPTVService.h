#pragma once

#include "iptv/M3UParserError.h"
#include "model/IPTVServiceProtocol.h"

#include <QCoroSignal>
#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>

namespace orvane::test {

// Holds an operation until the test opens it.
class Gate : public QObject
{
    Q_OBJECT

public:
    bool isOpen = false;
    int waiting = 0;

    void open()
    {
        isOpen = true;
        Q_EMIT opened();
    }

    QCoro::Task<void> pass()
    {
        if (isOpen)
            co_return;
        ++waiting;
        co_await qCoro(this, &Gate::opened);
        --waiting;
    }

Q_SIGNALS:
    void opened();
};

// An IPTV service whose answers the test sets, and whose adds, refreshes and checks wait
// for a gate of the test's when it sets one.
class FakeIPTVService final : public IPTVServiceProtocol
{
public:
    Channels channels;
    QStringList categories;
    IPTVDataSourceStats stats;
    // Thrown by the next add or refresh when set.
    std::function<void()> addFailure;
    std::function<void()> refreshFailure;
    // Held until opened, when set; one gate per call, taken in order.
    QList<std::shared_ptr<Gate>> refreshGates;
    QList<std::shared_ptr<Gate>> addGates;
    QList<std::shared_ptr<Gate>> validationGates;
    // Answers of the checks, by address; false for any other.
    QHash<QString, bool> validAddresses;
    // Why the check of an address that is not valid fails: a list that is no playlist unless
    // set here.
    QHash<QString, std::exception_ptr> checkFailures;
    QStringList checked;
    QList<std::stop_token> checkStops;
    QStringList added;
    int refreshes = 0;
    int backgroundRefreshes = 0;
    int reads = 0;

    QCoro::Task<Sources> getAllDataSources() override { co_return Sources{}; }
    QCoro::Task<void> addDataSource(QString name, QString url) override
    {
        const std::shared_ptr<Gate> gate = addGates.isEmpty() ? nullptr : addGates.takeFirst();
        if (gate)
            co_await gate->pass();
        if (addFailure)
            addFailure();
        added.append(name + QLatin1Char('|') + url);
    }
    QCoro::Task<void> updateDataSource(std::shared_ptr<IPTVDataSource>) override { co_return; }
    QCoro::Task<void> updateDataSource(std::shared_ptr<IPTVDataSource> source,
                                       IPTVDataSourceEdit edit) override
    {
        edit.applyTo(*source);
        co_return;
    }
    QCoro::Task<void> deleteDataSource(std::shared_ptr<IPTVDataSource>) override { co_return; }
    QCoro::Task<void> refreshDataSource(std::shared_ptr<IPTVDataSource>) override { co_return; }
    QCoro::Task<void> refreshDataSource(std::shared_ptr<IPTVDataSource> source,
                                        IPTVDataSourceEdit edit) override
    {
        edit.applyTo(*source);
        co_return;
    }
    QCoro::Task<void> refreshAllDataSources() override
    {
        ++refreshes;
        const std::shared_ptr<Gate> gate = refreshGates.isEmpty() ? nullptr : refreshGates.takeFirst();
        if (gate)
            co_await gate->pass();
        if (refreshFailure)
            refreshFailure();
    }
    QCoro::Task<Channels> getAllChannels() override
    {
        ++reads;
        co_return Channels(channels);
    }
    QCoro::Task<Channels> getChannels(QString) override { co_return Channels{}; }
    QCoro::Task<QStringList> getAllCategories() override { co_return QStringList(categories); }
    QCoro::Task<Channels> searchChannels(QString) override { co_return Channels{}; }
    QCoro::Task<bool> validateDataSourceUrl(QString url) override
    {
        co_return co_await validateDataSourceUrl(std::move(url), std::stop_token());
    }
    QCoro::Task<bool> validateDataSourceUrl(QString url, std::stop_token stop) override
    {
        const IPTVAddressCheck checked = co_await checkDataSourceUrl(std::move(url), std::move(stop));
        co_return !checked.failure;
    }
    QCoro::Task<IPTVAddressCheck> checkDataSourceUrl(QString url, std::stop_token stop) override
    {
        checked.append(url);
        checkStops.append(stop);
        const std::shared_ptr<Gate> gate = validationGates.isEmpty() ? nullptr : validationGates.takeFirst();
        if (gate)
            co_await gate->pass();
        if (validAddresses.value(url, false))
            co_return IPTVAddressCheck{};
        co_return IPTVAddressCheck{
            checkFailures.value(url, std::make_exception_ptr(M3UParserError::invalidFormat()))};
    }
    QCoro::Task<void> cleanupOrphanedChannels() override { co_return; }
    QCoro::Task<IPTVDataSourceStats> getDataSourceStats() override { co_return IPTVDataSourceStats(stats); }
    QCoro::Task<void> backgroundRefresh() override
    {
        ++backgroundRefreshes;
        co_return;
    }
};

// A channel of the given name, category and address.
inline std::shared_ptr<IPTVChannel>
channel(const QString& name, std::optional<QString> category = std::nullopt, const QString& url = {})
{
    auto made = std::make_shared<IPTVChannel>(
        name, url.isEmpty() ? QStringLiteral("http://127.0.0.1/live/") + name : url);
    made->category = std::move(category);
    return made;
}

} // namespace orvane::test
