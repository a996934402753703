/*
 * Turns playlist addresses into stored sources and channels, and answers reads of them. A write
 * that needs a playlist downloads it first, then changes records in the context it shares with the
 * facade, saves once and has the facade reload its lists. Since other operations can run during a
 * wait, facts about a source are checked again after the download. Reads come from a snapshot of
 * the store file while the facade is not loaded, otherwise from the facade. Failures leave the
 * writing operations as IPTVServiceError, which callers tell apart by kind.
 */
#include "iptv/IPTVService.h"

#include "core/database/DataManager.h"
#include "core/database/ModelContext.h"
#include "core/net/CancellationError.h"
#include "core/platform/Log.h"
#include "iptv/IPTVErrorHandler.h"
#include "iptv/IPTVManager.h"
#include "iptv/IPTVStoreSnapshot.h"
#include "iptv/M3UParser.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QTimer>

#include <QMultiHash>

#include <algorithm>

namespace orvane {

namespace {

// Adding and refreshing report a playlist that cannot be read as a parsing error, anything
// else (a failed save) as a database error.
[[noreturn]] void rethrowMapped(std::exception_ptr failure)
{
    // Handlers are tried from top to bottom, so the general std::exception comes last; placed
    // earlier, it could take errors that have a mapping of their own.
    try {
        std::rethrow_exception(failure);
    } catch (const IPTVServiceError&) {
        // Already in the service's terms: a bare throw passes on the same object, so mapping a
        // failure twice does no harm.
        throw;
    } catch (const M3UParserError& error) {
        // The parser error travels along as an exception pointer, so its type is not lost behind
        // the service error.
        throw IPTVServiceError::parsingError(error.localizedDescription(), std::current_exception());
    } catch (const IPTVManager::SaveError& error) {
        throw IPTVServiceError::databaseError(error.localizedDescription());
    } catch (const std::exception& error) {
        throw IPTVServiceError::databaseError(QString::fromUtf8(error.what()));
    }
}

// The same mapping as a value, for a caller that returns its failure instead of throwing it.
// rethrowMapped() does not return, so the result comes from the handler.
std::exception_ptr mappedFailure(std::exception_ptr failure)
{
    try {
        rethrowMapped(std::move(failure));
    } catch (...) {
        return std::current_exception();
    }
}

// A refreshed channel keeps the identifier of the channel it replaces (same address and
// name), so that what refers to it (history, focus) still finds it.
void keepIdentifiers(const IPTVServiceProtocol::Channels& fresh, const IPTVServiceProtocol::Channels& old)
{
    QMultiHash<std::pair<QString, QString>, QString> previous;
    // Inserted last to first, so that equal channels hand their identifiers on in order.
    for (auto channel = old.crbegin(); channel != old.crend(); ++channel)
        previous.insert({(*channel)->streamUrl, (*channel)->name}, (*channel)->id);
    // QMultiHash finds the latest inserted value of a key first. With two equal old channels whose
    // identifiers are a and b, b went in first and a second, so the first equal fresh channel gets
    // a and the next gets b. A third one finds nothing and keeps the identifier it was made with.
    for (const auto& channel : fresh) {
        const auto found = previous.find({channel->streamUrl, channel->name});
        if (found != previous.end()) {
            channel->id = found.value();
            // An identifier is used up once given; left in the table, two equal fresh channels
            // would end up with the same one.
            previous.erase(found);
        }
    }
}

IPTVServiceProtocol::Channels toChannels(const QList<M3UChannel>& records)
{
    IPTVServiceProtocol::Channels channels;
    channels.reserve(records.size());
    for (const M3UChannel& record : records)
        channels.append(record.toIPTVChannel());
    return channels;
}

// An identifier of 0 is taken to mean that the record is not in the store. It is asked after
// waits, because a shared pointer keeps a source alive even when it was deleted meanwhile.
bool isStored(const IPTVDataSource& source)
{
    return source.persistentId() != 0;
}

} // namespace

// The context is the facade's own, so what is inserted and saved here is what the facade reloads.
// Manager and context are held by reference and must outlive the service.
IPTVService::IPTVService(IPTVManager& manager, NetworkUtility::FetchOptions fetchOptions)
    : manager_(manager)
    , context_(manager.context())
    , fetchOptions_(std::move(fetchOptions))
{}

IPTVService::IPTVService()
    : IPTVService(IPTVManager::shared())
{
    // Set in this constructor alone: a service made over a given manager reads through that
    // manager until readOffThreadFrom() is called.
    readOffThreadFrom(DataManager::shared().path());
}

ListingLimits IPTVService::defaultRefreshLimits()
{
    // Two playlists at the size one may have, a few hundred thousand channels in all (large
    // provider lists hold tens of thousands), and a few minutes however many sources there are.
    ListingLimits limits;
    limits.maxItems = 500'000;
    limits.maxBytes = 2 * M3UParser::maxPlaylistSize;
    limits.deadline = std::chrono::minutes(5);
    return limits;
}

QCoro::Task<M3UParser::ReadPlaylist> IPTVService::downloadPlaylist(QString url, std::stop_token stop,
                                                                   qint64 maxBytes)
{
    // A copy, so that the stop token and the size cap of one download do not stay behind in the
    // options of the next.
    NetworkUtility::FetchOptions options = fetchOptions_;
    // A default token cannot be stopped; skipping it keeps a token that the configured options may
    // already carry.
    if (stop.stop_possible())
        options.stopToken = std::move(stop);
    // Zero means no cap on either side, and the smaller of two caps wins: 100 configured and 30
    // asked for gives 30, none configured and 30 asked for gives 30, 100 configured and 0 asked
    // for stays 100.
    if (maxBytes > 0)
        options.maxBodySize = options.maxBodySize > 0 ? std::min(options.maxBodySize, maxBytes) : maxBytes;
    QCoro::Task<M3UParser::ReadPlaylist> parsing =
        M3UParser::readPlaylist(std::move(url), std::move(options));
    M3UParser::ReadPlaylist read = co_await std::move(parsing);
    co_return read;
}

QCoro::Task<IPTVServiceProtocol::Sources> IPTVService::getAllDataSources()
{
    // The caller gets a list of its own, which a later reload does not change, but its elements
    // point to the same records.
    co_return Sources(manager_.dataSources());
}

QCoro::Task<void> IPTVService::addDataSource(QString name, QString url)
{
    if (name.trimmed().isEmpty() || !NetworkUtility::isValidURL(url))
        throw IPTVServiceError::invalidUrl();
    // Asked before and after the download. The address is compared as an exact string, so two
    // spellings of one address count as different sources. The captured reference stays valid over
    // the wait because the parameter lives in the coroutine's frame.
    const auto isListed = [this, &url] {
        const Sources& sources = manager_.dataSources();
        return std::any_of(sources.begin(), sources.end(),
                           [&url](const auto& source) { return source->url == url; });
    };
    if (isListed())
        throw IPTVServiceError::duplicateDataSource();

    // Not inserted into the context yet: a download that fails then leaves nothing to undo, and
    // another operation's save cannot store a source without channels.
    auto source = std::make_shared<IPTVDataSource>(name, url);
    QList<M3UChannel> records;
    std::exception_ptr failure;
    try {
        QCoro::Task<M3UParser::ReadPlaylist> downloading = downloadPlaylist(url);
        records = (co_await std::move(downloading)).channels;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowMapped(failure);
    // Another add of the same address may have finished while this one downloaded.
    if (isListed())
        throw IPTVServiceError::duplicateDataSource();

    // From the second duplicate check to the save nothing is awaited, so no other add on this
    // thread can slip in between. The save in saveChannels() writes the source together with its
    // channels.
    context_.insert(source);
    try {
        saveChannels(toChannels(records), source);
    } catch (...) {
        rethrowMapped(std::current_exception());
    }
    manager_.loadDataSources();
    ORV_LOG(
        "addDataSource(name:url:)",
        QStringLiteral("Successfully added data source: %1 with %2 channels").arg(name).arg(records.size()));
}

void IPTVService::saveChannels(const Channels& channels, const std::shared_ptr<IPTVDataSource>& source)
{
    for (const auto& channel : channels) {
        channel->setDataSource(source);
        context_.insert(channel);
    }
    QString error;
    if (!context_.save(&error))
        throw IPTVManager::SaveError(error);
    // Reached after a successful save; a failed one throws above, so the facade's list is not
    // reloaded. Reloading the list of sources is left to the caller.
    manager_.loadChannels();
}

QCoro::Task<void> IPTVService::updateDataSource(std::shared_ptr<IPTVDataSource> source)
{
    // An edit with no field set: what gets saved is the record as the caller has changed it.
    QCoro::Task<void> saving = updateDataSource(std::move(source), IPTVDataSourceEdit{});
    co_await std::move(saving);
}

QCoro::Task<void> IPTVService::updateDataSource(std::shared_ptr<IPTVDataSource> source,
                                                IPTVDataSourceEdit edit)
{
    // A source deleted meanwhile has nothing left to save.
    if (!isStored(*source))
        throw IPTVServiceError::dataSourceNotFound();
    // Written and saved at once: no other save can take the values along before they are
    // stored, and a failed save puts the record back as it was.
    edit.applyTo(*source);
    try {
        manager_.updateDataSource(source);
    } catch (const IPTVManager::SaveError& error) {
        throw IPTVServiceError::databaseError(error.localizedDescription());
    }
    ORV_LOG("updateDataSource(_:)", QStringLiteral("Successfully updated data source: ") + source->name);
    // Nothing is awaited in this body, but the co_return makes it a coroutine, so the errors
    // thrown above reach the caller when it awaits the task.
    co_return;
}

QCoro::Task<void> IPTVService::deleteDataSource(std::shared_ptr<IPTVDataSource> source)
{
    context_.remove(source);
    QString error;
    if (!context_.save(&error))
        throw IPTVServiceError::databaseError(error);
    // Both lists are reloaded after the save has succeeded, since a failed one has already thrown.
    manager_.loadDataSources();
    manager_.loadChannels();
    // The shared pointer still holds the object after its removal, so the name can be read here.
    ORV_LOG("deleteDataSource(_:)", QStringLiteral("Successfully deleted data source: ") + source->name);
    co_return;
}

QCoro::Task<void> IPTVService::refreshDataSource(std::shared_ptr<IPTVDataSource> source)
{
    QCoro::Task<void> refreshing = refreshDataSource(std::move(source), IPTVDataSourceEdit{});
    co_await std::move(refreshing);
}

QCoro::Task<void> IPTVService::refreshDataSource(std::shared_ptr<IPTVDataSource> source,
                                                 IPTVDataSourceEdit edit)
{
    // Without a budget the download is bound by the fetch options alone, and the result can be
    // dropped: false is returned just when a budget refuses the channels.
    QCoro::Task<bool> refreshing = refreshSource(std::move(source), std::move(edit), nullptr, {});
    co_await std::move(refreshing);
}

// Works in three stages: download and charge the budget, check what changed during the wait, then
// swap the channels and save. On the way from the deletion check to that save nothing is awaited,
// so what was checked still holds when it is written.
QCoro::Task<bool> IPTVService::refreshSource(std::shared_ptr<IPTVDataSource> source, IPTVDataSourceEdit edit,
                                             std::shared_ptr<ListingBudget> budget, std::stop_token stop)
{
    // The record keeps its stored values while the playlist downloads: any save made
    // meanwhile (another source's) writes every changed record, and must not take along
    // values that are not confirmed yet.
    const QString storedUrl = source->url;
    // A new address in the edit is the one downloaded, though the record still shows the old one;
    // it is written to the record only together with that address's channels.
    const QString url = edit.url.value_or(storedUrl);
    QList<M3UChannel> records;
    std::exception_ptr failure;
    // Read before the wait, since it is both the cap of the download and the base of the charge
    // when that cap is hit: with 1000 bytes left, an oversized playlist is charged as 1001.
    // Without a budget it is 0, which downloadPlaylist() takes as no further cap.
    const qint64 bytesLeft = budget ? budget->bytesLeft() : 0;
    try {
        QCoro::Task<M3UParser::ReadPlaylist> downloading = downloadPlaylist(url, stop, bytesLeft);
        M3UParser::ReadPlaylist read = co_await std::move(downloading);
        if (budget)
            budget->takeBytes(read.bytes);
        records = std::move(read.channels);
    } catch (const M3UParserError& error) {
        // Stopped at the bytes the refresh had left: they were read all the same.
        if (budget && error.kind() == M3UParserError::Case::tooLarge)
            budget->takeBytes(bytesLeft + 1);
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowMapped(failure);
    if (budget) {
        // The budget may grant fewer channels than asked for. With 300 left and a list of 500, 300
        // are taken, found too few and given back, and the source is reported as not refreshed.
        const qint64 taken = budget->takeItems(records.size());
        if (taken < records.size()) {
            // The source keeps what it has rather than a part of its new list.
            budget->giveBack(taken);
            co_return false;
        }
    }
    // Deleted while its playlist downloaded: its new channels would belong to nothing.
    if (!isStored(*source))
        throw IPTVServiceError::dataSourceNotFound();
    // An edit stored meanwhile pointed the source at another address, and stored that one's
    // playlist: the playlist downloaded here is no longer the source's, and is dropped. The
    // rest of this edit (a name, the flag) still holds.
    if (url == storedUrl && source->url != url) {
        ORV_LOG("refreshDataSource(_:)",
                QStringLiteral("Dropped the playlist of a former address of data source: ") + source->name);
        // Without this, an edit that names the former address would put it back over the newer
        // one. Say the record held A, this edit also names A, and another edit stored B during the
        // download: B has to stay.
        edit.url.reset();
        if (edit.name || edit.isEnabled) {
            QCoro::Task<void> saving = updateDataSource(source, std::move(edit));
            co_await std::move(saving);
        }
        // True, because the budget did not refuse the source; false would make
        // refreshAllDataSources() list it as not refreshed.
        co_return true;
    }

    // Taken before the fresh channels are attached to the source; afterwards the list could
    // contain them too, and the loop below would remove what was just downloaded.
    const Channels old = source->allChannels();
    const Channels fresh = toChannels(records);
    keepIdentifiers(fresh, old);
    for (const auto& channel : old)
        context_.remove(channel);
    for (const auto& channel : fresh) {
        channel->setDataSource(source);
        context_.insert(channel);
    }
    // Applied together with the channel swap, so that one save stores the new values and the new
    // channels, or neither.
    edit.applyTo(*source);
    source->markUpdated();
    QString error;
    if (!context_.save(&error))
        throw IPTVServiceError::databaseError(error);
    // The list of sources is reloaded only when the edit changed something in it; the channels
    // were replaced in either case.
    if (edit.name || edit.url || edit.isEnabled)
        manager_.loadDataSources();
    manager_.loadChannels();
    ORV_LOG("refreshDataSource(_:)", QStringLiteral("Successfully refreshed data source: %1 with %2 channels")
                                         .arg(source->name)
                                         .arg(records.size()));
    co_return true;
}

QCoro::Task<void> IPTVService::refreshAllDataSources()
{
    // A list of its own, because the facade's may be reloaded during the waits below. The shared
    // pointers also keep a source that is deleted meanwhile valid until its turn comes.
    Sources enabled;
    for (const auto& source : manager_.dataSources()) {
        if (source->isEnabled)
            enabled.append(source);
    }
    // One bound over all the sources: the download in flight at the deadline is abandoned.
    const auto budget = std::make_shared<ListingBudget>(refreshLimits_);
    const auto stop = std::make_shared<std::stop_source>();
    QTimer deadline;
    deadline.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent, which on a deadline of five minutes
    // is up to 15 seconds.
    deadline.setTimerType(Qt::PreciseTimer);
    // The budget expires before the stop is requested, so whatever the stop wakes finds it
    // expired. The timer lives in this coroutine's frame and goes away with it, so it cannot fire
    // after the refresh has ended.
    QObject::connect(&deadline, &QTimer::timeout, [stop, budget] {
        budget->expire();
        stop->request_stop();
    });
    deadline.start(budget->remaining());
    const QString notRefreshed = QCoreApplication::translate("Orvane", "本次刷新已达上限,未刷新");
    QStringList failures;
    for (const auto& source : enabled) {
        // Deleted while an earlier source refreshed.
        if (!isStored(*source))
            continue;
        if (budget->spent() || stop->stop_requested()) {
            failures.append(source->name + QStringLiteral(": ") + notRefreshed);
            ORV_LOG("refreshAllDataSources()",
                    QStringLiteral("Data source %1 not refreshed: the refresh read all it may")
                        .arg(source->name));
            // The loop goes on rather than ending here, so that each enabled source still stored
            // gets its own line in the report.
            continue;
        }
        std::exception_ptr failure;
        bool refreshed = true;
        try {
            QCoro::Task<bool> refreshing =
                refreshSource(source, IPTVDataSourceEdit{}, budget, stop->get_token());
            refreshed = co_await std::move(refreshing);
        } catch (...) {
            failure = std::current_exception();
        }
        // Stopped by the refresh's bounds rather than by the source: it keeps its channels.
        if (!refreshed || (failure && (budget->spent() || stop->stop_requested()))) {
            failures.append(source->name + QStringLiteral(": ") + notRefreshed);
            ORV_LOG("refreshAllDataSources()",
                    QStringLiteral("Data source %1 not refreshed: the refresh reached its bounds")
                        .arg(source->name));
            continue;
        }
        if (!failure)
            continue;
        // Thrown again to get its type back. refreshSource() has already mapped download and save
        // failures, so one handler for IPTVServiceError covers them.
        try {
            std::rethrow_exception(failure);
        } catch (const IPTVServiceError& error) {
            // Deleted while its playlist downloaded: nothing failed, the source is gone.
            if (error.kind() == IPTVServiceError::Case::dataSourceNotFound && !isStored(*source))
                continue;
            // The list shown to the user gets the readable text, the log the detailed one.
            failures.append(source->name + QStringLiteral(": ") + IPTVErrorHandler::failureText(error));
            ORV_LOG("refreshAllDataSources()", QStringLiteral("Failed to refresh data source %1: %2")
                                                   .arg(source->name, error.debugDescription()));
        }
    }
    // Thrown after the loop, so one bad source does not keep the others from their turn. Sources
    // that succeeded were saved one by one and stay refreshed even though the call as a whole
    // reports an error.
    if (!failures.isEmpty())
        throw IPTVServiceError::networkError(QCoreApplication::translate("Orvane", "部分数据源刷新失败:\n") +
                                             failures.join(QLatin1Char('\n')));
}

QCoro::Task<IPTVServiceProtocol::Channels> IPTVService::getAllChannels()
{
    QCoro::Task<std::shared_ptr<const IPTVStoreSnapshot>> reading = snapshot();
    // A null snapshot, whatever the reason, leads on to the facade's own list.
    if (const auto read = co_await std::move(reading))
        co_return Channels(read->channels);
    co_return Channels(manager_.channels());
}

QCoro::Task<IPTVServiceProtocol::Channels> IPTVService::getChannels(QString category)
{
    // Filtering is left to the facade, without a look at the snapshot; searchChannels() does the
    // same.
    co_return manager_.channels(category);
}

QCoro::Task<QStringList> IPTVService::getAllCategories()
{
    QCoro::Task<std::shared_ptr<const IPTVStoreSnapshot>> reading = snapshot();
    if (const auto read = co_await std::move(reading))
        co_return QStringList(read->categories);
    co_return QStringList(manager_.allCategories());
}

QCoro::Task<IPTVServiceProtocol::Channels> IPTVService::searchChannels(QString query)
{
    co_return manager_.searchChannels(query);
}

QCoro::Task<bool> IPTVService::validateDataSourceUrl(QString url)
{
    QCoro::Task<bool> checking = validateDataSourceUrl(std::move(url), std::stop_token());
    const bool valid = co_await std::move(checking);
    co_return valid;
}

QCoro::Task<bool> IPTVService::validateDataSourceUrl(QString url, std::stop_token stop)
{
    QCoro::Task<IPTVAddressCheck> checking = checkDataSourceUrl(std::move(url), std::move(stop));
    const IPTVAddressCheck checked = co_await std::move(checking);
    // A stopped check comes out as false as well; a caller that must tell a stop from a bad
    // address uses checkDataSourceUrl().
    co_return !checked.failure;
}

QCoro::Task<IPTVAddressCheck> IPTVService::checkDataSourceUrl(QString url, std::stop_token stop)
{
    if (!NetworkUtility::isValidURL(url))
        co_return IPTVAddressCheck{std::make_exception_ptr(IPTVServiceError::invalidUrl())};
    // Kept outside the try block because it is logged and mapped after it. Errors other than the
    // two caught below leave through the task instead of the result.
    std::optional<M3UParserError> failure;
    try {
        QCoro::Task<M3UParser::ReadPlaylist> downloading = downloadPlaylist(url, stop);
        const QList<M3UChannel> channels = (co_await std::move(downloading)).channels;
        // A playlist that was read without error but holds no channel still counts as a failed
        // check.
        if (channels.isEmpty())
            co_return IPTVAddressCheck{std::make_exception_ptr(M3UParserError::emptyContent())};
        co_return IPTVAddressCheck{};
    } catch (const M3UParserError& error) {
        failure = error;
    } catch (const CancellationError& stopped) {
        // Handed on unmapped and without a log entry: being stopped says nothing about the
        // address.
        co_return IPTVAddressCheck{std::make_exception_ptr(stopped)};
    }
    // The address may carry an account in its path or query: only its origin is logged.
    ORV_LOG("validateDataSourceUrl(_:)", QStringLiteral("URL validation failed for %1: %2")
                                             .arg(log::urlOrigin(url), failure->debugDescription()));
    // As adding would report it.
    co_return IPTVAddressCheck{mappedFailure(std::make_exception_ptr(*failure))};
}

QCoro::Task<void> IPTVService::cleanupOrphanedChannels()
{
    QString error;
    // A null value as the condition selects the channels that have no source. An empty optional
    // means that the query failed, an empty list that there is nothing to clean up.
    const auto orphans =
        context_.fetch<IPTVChannel>({.where = {{QStringLiteral("dataSource"), QVariant()}}}, &error);
    if (!orphans)
        throw IPTVServiceError::databaseError(error);
    // Leaves before the save and the reload, which would change nothing.
    if (orphans->isEmpty())
        co_return;
    for (const auto& channel : *orphans)
        context_.remove(channel);
    if (!context_.save(&error))
        throw IPTVServiceError::databaseError(error);
    manager_.loadChannels();
    ORV_LOG("cleanupOrphanedChannels()",
            QStringLiteral("Cleaned up %1 orphaned channels").arg(orphans->size()));
}

QCoro::Task<IPTVDataSourceStats> IPTVService::getDataSourceStats()
{
    QCoro::Task<std::shared_ptr<const IPTVStoreSnapshot>> reading = snapshot();
    if (const auto read = co_await std::move(reading))
        co_return IPTVDataSourceStats(read->stats);
    // Computed from the facade's sources once no snapshot is to be had.
    co_return IPTVStoreSnapshot::statsOf(manager_.dataSources());
}

void IPTVService::readOffThreadFrom(QString storePath)
{
    snapshotPath_ = std::move(storePath);
}

QCoro::Task<std::shared_ptr<const IPTVStoreSnapshot>> IPTVService::snapshot()
{
    // No snapshot without a store path, nor once the facade has its lists: from then on those are
    // the ones that writes keep up to date.
    if (!snapshotPath_ || manager_.isLoaded())
        co_return std::shared_ptr<const IPTVStoreSnapshot>();
    // Reads that overlap share one.
    if (!reading_)
        reading_ = IPTVStoreSnapshot::read(*snapshotPath_);
    // A copy of the future, since another waiter may clear or replace the member during the wait.
    // Say X and Y share a read: X resumes and clears it, Z starts a new one, then Y resumes. Y
    // still has its own result, and finds Z's read unfinished and leaves it in place.
    const QFuture<std::shared_ptr<const IPTVStoreSnapshot>> reading = *reading_;
    const std::shared_ptr<const IPTVStoreSnapshot> read = co_await reading;
    // Those that shared it see it finished; a read started since has not.
    if (reading_ && reading_->isFinished())
        reading_.reset();
    co_return read;
}

QCoro::Task<void> IPTVService::backgroundRefresh()
{
    // A service error ends in the log, not with the caller, so a partly failed refresh does not
    // disturb whoever started it. Other exceptions still pass through the task.
    std::optional<IPTVServiceError> failure;
    try {
        QCoro::Task<void> refreshing = refreshAllDataSources();
        co_await std::move(refreshing);
    } catch (const IPTVServiceError& error) {
        failure = error;
    }
    if (failure)
        ORV_LOG("backgroundRefresh()",
                QStringLiteral("Background refresh failed: ") + failure->debugDescription());
    else
        ORV_LOG("backgroundRefresh()", QStringLiteral("Background refresh completed successfully"));
}

QCoro::Task<std::pair<qsizetype, qsizetype>> IPTVService::getChannelStats()
{
    co_return std::pair(manager_.totalChannelCount(), manager_.allCategories().size());
}

qsizetype IPTVService::channelCount(const IPTVDataSource& source) const
{
    return source.channelCount();
}

QCoro::Task<void> IPTVService::validateAllDataSources()
{
    // A copy, as the facade's list may be reloaded while an address is being checked.
    const Sources sources = manager_.dataSources();
    for (const auto& source : sources) {
        // Disabled sources are not checked, so this pass does not enable one again when its
        // address works.
        if (!source->isEnabled)
            continue;
        QCoro::Task<bool> checking = validateDataSourceUrl(source->url);
        if (co_await std::move(checking))
            continue;
        // Saved source by source, so what was found so far is stored even if a later check does
        // not finish. A failed save is logged and the loop moves on to the next source.
        source->isEnabled = false;
        QString error;
        if (context_.save(&error))
            ORV_LOG("validateAllDataSources()",
                    QStringLiteral("Disabled unreachable data source: ") + source->name);
        else
            ORV_LOG("validateAllDataSources()",
                    QStringLiteral("Failed to disable data source %1: %2").arg(source->name, error));
    }
    // Once after the loop rather than after each change, so the list is reloaded a single time
    // however many sources were disabled.
    manager_.loadDataSources();
}

} // namespace orvane
