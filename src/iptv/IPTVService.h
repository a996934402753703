#pragma once

#include "core/net/NetworkUtility.h"
#include "iptv/M3UChannel.h"
#include "iptv/M3UParser.h"
#include "model/IPTVServiceProtocol.h"
#include "model/ListingBudget.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class IPTVManager;
struct IPTVStoreSnapshot;
class ModelContext;

// The IPTV service: playlists become stored sources with their channels through the IPTV
// store facade, and the reads answer what the facade holds. Each operation that writes
// saves once, in one transaction: after a failure the store and the lists are as they were.
//
// Used on the GUI thread; downloads wait without blocking it, and decoding and parsing run
// on the thread pool.
class IPTVService final : public IPTVServiceProtocol
{
public:
    // How playlists are downloaded (tests shorten the waits).
    explicit IPTVService(IPTVManager& manager, NetworkUtility::FetchOptions fetchOptions = {});
    // On IPTVManager::shared().
    IPTVService();

    QCoro::Task<Sources> getAllDataSources() override;
    QCoro::Task<void> addDataSource(QString name, QString url) override;
    QCoro::Task<void> updateDataSource(std::shared_ptr<IPTVDataSource> source) override;
    QCoro::Task<void> updateDataSource(std::shared_ptr<IPTVDataSource> source,
                                       IPTVDataSourceEdit edit) override;
    QCoro::Task<void> deleteDataSource(std::shared_ptr<IPTVDataSource> source) override;
    QCoro::Task<void> refreshDataSource(std::shared_ptr<IPTVDataSource> source) override;
    QCoro::Task<void> refreshDataSource(std::shared_ptr<IPTVDataSource> source,
                                        IPTVDataSourceEdit edit) override;
    QCoro::Task<void> refreshAllDataSources() override;
    QCoro::Task<Channels> getAllChannels() override;
    QCoro::Task<Channels> getChannels(QString category) override;
    QCoro::Task<QStringList> getAllCategories() override;
    QCoro::Task<Channels> searchChannels(QString query) override;
    QCoro::Task<bool> validateDataSourceUrl(QString url) override;
    QCoro::Task<bool> validateDataSourceUrl(QString url, std::stop_token stop) override;
    QCoro::Task<IPTVAddressCheck> checkDataSourceUrl(QString url, std::stop_token stop) override;
    QCoro::Task<void> cleanupOrphanedChannels() override;
    QCoro::Task<IPTVDataSourceStats> getDataSourceStats() override;
    QCoro::Task<void> backgroundRefresh() override;

    // Gives the channels to the source and saves them (with the source, when it is new):
    // throws the store's IPTVManager::SaveError.
    void saveChannels(const Channels& channels, const std::shared_ptr<IPTVDataSource>& source);
    // The number of channels and of categories.
    QCoro::Task<std::pair<qsizetype, qsizetype>> getChannelStats();
    qsizetype channelCount(const IPTVDataSource& source) const;
    // Disables, one after another, the enabled sources whose playlist gives no channel.
    QCoro::Task<void> validateAllDataSources();

    // Until the facade has loaded its lists, the channels, categories and counts are read
    // from this store file on the thread pool. The service made over the shared facade does.
    void readOffThreadFrom(QString storePath);

    // What one refresh of every source may read (playlist bytes) and keep (channels, the
    // limits' items) in all, and for how long: each playlist alone may run to hundreds of
    // megabytes. The sources left when it is spent keep their stored channels.
    static ListingLimits defaultRefreshLimits();
    void setRefreshLimits(ListingLimits limits) { refreshLimits_ = std::move(limits); }

private:
    QCoro::Task<M3UParser::ReadPlaylist> downloadPlaylist(QString url, std::stop_token stop = {},
                                                          qint64 maxBytes = 0);
    // A source's refresh; with a budget, drawing on it: false when the playlist would take the
    // refresh past its channels, and the source keeps its stored ones.
    QCoro::Task<bool> refreshSource(std::shared_ptr<IPTVDataSource> source, IPTVDataSourceEdit edit,
                                    std::shared_ptr<ListingBudget> budget, std::stop_token stop);

    // A read of the store on the thread pool, or nothing when the facade answers itself.
    QCoro::Task<std::shared_ptr<const IPTVStoreSnapshot>> snapshot();

    IPTVManager& manager_;
    ModelContext& context_;
    NetworkUtility::FetchOptions fetchOptions_;
    ListingLimits refreshLimits_ = defaultRefreshLimits();
    std::optional<QString> snapshotPath_;
    std::optional<QFuture<std::shared_ptr<const IPTVStoreSnapshot>>> reading_;
};

} // namespace orvane
