/*
 * Opens the store read-only on a pool thread, lets a manager over that connection list the
 * sources, channels and categories, and hands the result back through the future as a shared,
 * immutable snapshot.
 */
#include "iptv/IPTVStoreSnapshot.h"

#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "iptv/IPTVManager.h"

#include <QtConcurrent>

namespace orvane {

QFuture<std::shared_ptr<const IPTVStoreSnapshot>> IPTVStoreSnapshot::read(QString storePath)
{
    // The lambda owns the path, so the caller's string may be gone by the time the pool thread
    // runs.
    return QtConcurrent::run([path = std::move(storePath)]() -> std::shared_ptr<const IPTVStoreSnapshot> {
        auto snapshot = std::make_shared<IPTVStoreSnapshot>();
        DataManager::Options options;
        options.readOnly = true;
        QString error;
        const std::unique_ptr<DataManager> store = DataManager::open(path, &error, options);
        if (!store) {
            ORV_LOG("read(_:)", QStringLiteral("Failed to read the IPTV lists: ") + error);
            return snapshot;
        }
        // The facade's own loading and sorting, over this thread's connection.
        IPTVManager manager(store->context());
        snapshot->dataSources = manager.dataSources();
        snapshot->channels = manager.channels();
        snapshot->categories = manager.allCategories();
        // Counted from the sources just listed, so the stats agree with dataSources in the same
        // snapshot.
        snapshot->stats = statsOf(snapshot->dataSources);
        return snapshot;
    });
}

IPTVDataSourceStats IPTVStoreSnapshot::statsOf(const IPTVServiceProtocol::Sources& sources)
{
    IPTVDataSourceStats stats;
    for (const auto& source : sources) {
        ++stats.total;
        if (source->isEnabled)
            ++stats.enabled;
        // Disabled sources count for the date too; without sources lastUpdate stays empty.
        if (!stats.lastUpdate || source->updatedAt > *stats.lastUpdate)
            stats.lastUpdate = source->updatedAt;
    }
    return stats;
}

} // namespace orvane
