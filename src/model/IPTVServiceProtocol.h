#pragma once

#include "model/IPTVChannel.h"
#include "model/IPTVDataSource.h"
#include "model/IPTVServiceError.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <stop_token>

namespace orvane {

// How many playlist sources there are, how many take part in refreshing, and when the
// latest of them changed.
struct IPTVDataSourceStats
{
    qsizetype total = 0;
    qsizetype enabled = 0;
    // None when there is no source.
    std::optional<QDateTime> lastUpdate;

    friend bool operator==(const IPTVDataSourceStats&, const IPTVDataSourceStats&) = default;
};

// The answer of a check of an address as a new source: why it could not be added, or no
// failure when it can.
struct IPTVAddressCheck
{
    std::exception_ptr failure;
};

// New values for a stored source's own fields, kept apart from the stored record until the
// service has confirmed them: a value left empty stays as it is.
struct IPTVDataSourceEdit
{
    std::optional<QString> name;
    std::optional<QString> url;
    std::optional<bool> isEnabled;

    void applyTo(IPTVDataSource& source) const
    {
        if (name)
            source.name = *name;
        if (url)
            source.url = *url;
        if (isEnabled)
            source.isEnabled = *isEnabled;
    }
};

// The IPTV service as the interface sees it: the one way to add, refresh and delete playlist
// sources and to read their channels. The app installs the implementation in ViewStore;
// everything else holds it as this interface.
//
// Every operation is called and completes on the GUI thread, which keeps serving other work
// (other operations too) while one waits for a download. Operations marked "throws" throw
// IPTVServiceError; the others never throw. Read operations answer what the IPTV store
// facade holds in memory.
class IPTVServiceProtocol
{
public:
    using Sources = QList<std::shared_ptr<IPTVDataSource>>;
    using Channels = QList<std::shared_ptr<IPTVChannel>>;

    virtual ~IPTVServiceProtocol() = default;

    // By name in the user's language order.
    virtual QCoro::Task<Sources> getAllDataSources() = 0;
    // Throws. Downloads the playlist, then stores the source with its channels.
    virtual QCoro::Task<void> addDataSource(QString name, QString url) = 0;
    // Throws. Saves the changes made to the source's own fields (name, address, enabled) and
    // stamps it as changed; its channels stay as they are.
    virtual QCoro::Task<void> updateDataSource(std::shared_ptr<IPTVDataSource> source) = 0;
    // Throws. Writes the edit to the source and saves it, stamped as changed. The record
    // holds the new values only once they are stored: a failed save leaves it as it was.
    virtual QCoro::Task<void> updateDataSource(std::shared_ptr<IPTVDataSource> source,
                                               IPTVDataSourceEdit edit) = 0;
    // Throws. The source's channels go with it.
    virtual QCoro::Task<void> deleteDataSource(std::shared_ptr<IPTVDataSource> source) = 0;
    // Throws. Replaces the source's channels with a fresh download, enabled or not.
    virtual QCoro::Task<void> refreshDataSource(std::shared_ptr<IPTVDataSource> source) = 0;
    // Throws. The same from the edit's address (the stored one when it has none); the edit is
    // written to the source in the save that stores the new channels, so a playlist that
    // cannot be read leaves the record, and the store, as they were.
    virtual QCoro::Task<void> refreshDataSource(std::shared_ptr<IPTVDataSource> source,
                                                IPTVDataSourceEdit edit) = 0;
    // Throws. Refreshes every enabled source in turn; one error names all that failed.
    virtual QCoro::Task<void> refreshAllDataSources() = 0;
    // By name in the user's language order.
    virtual QCoro::Task<Channels> getAllChannels() = 0;
    // The channels whose effective category is exactly the text.
    virtual QCoro::Task<Channels> getChannels(QString category) = 0;
    // The distinct effective categories, in code point order.
    virtual QCoro::Task<QStringList> getAllCategories() = 0;
    // Every channel for an empty query, else those that IPTVChannel::matches() accepts.
    virtual QCoro::Task<Channels> searchChannels(QString query) = 0;
    // Whether the address downloads and parses as a playlist with at least one channel.
    virtual QCoro::Task<bool> validateDataSourceUrl(QString url) = 0;
    // The same; a stop request abandons the download and answers false.
    virtual QCoro::Task<bool> validateDataSourceUrl(QString url, std::stop_token stop)
    {
        (void)stop;
        co_return co_await validateDataSourceUrl(std::move(url));
    }
    // Why the address could not be added as a source, or none when it downloads and parses
    // as a playlist with at least one channel: the IPTVServiceError an add would throw for
    // a playlist that cannot be downloaded or read, and the parser's emptyContent for one
    // without a channel. A stop request abandons the download (and answers the stop).
    virtual QCoro::Task<IPTVAddressCheck> checkDataSourceUrl(QString url, std::stop_token stop) = 0;
    // Throws. Deletes the stored channels that belong to no source.
    virtual QCoro::Task<void> cleanupOrphanedChannels() = 0;
    virtual QCoro::Task<IPTVDataSourceStats> getDataSourceStats() = 0;
    // refreshAllDataSources() with its outcome logged instead of thrown.
    virtual QCoro::Task<void> backgroundRefresh() = 0;
};

} // namespace orvane
