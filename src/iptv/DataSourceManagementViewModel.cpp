/*
 * Drives the management of stored playlist sources: load, toggle, refresh, edit and delete run as
 * coroutines over the service and end in an alert. The calls made by source id look the source up,
 * start the coroutine and leave it running, and thenReport() signals its end. Each coroutine takes
 * a guard before its first wait, because its frame can outlive the sheet, and touches members
 * afterwards only while the guard holds. After a stored change the list is read again before the
 * alert is shown; if the sheet has gone, the outcome is handed to the presenters instead.
 */
#include "iptv/DataSourceManagementViewModel.h"

#include "core/net/NetworkUtility.h"
#include "iptv/TaskFailure.h"
#include "shell/ViewStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace orvane {

namespace {

// Runs an operation that the sheet started and tells the sheet once it has finished.
QCoro::Task<void> thenReport(QPointer<DataSourceManagementViewModel> model, QCoro::Task<void> operation)
{
    // The guard is taken before the wait, so that the signal is skipped when the sheet closes
    // meanwhile; the operation itself still runs to its end.
    const auto self = LateOutcome<DataSourceManagementViewModel>::drop(model.data());
    co_await std::move(operation);
    // Sent when the operation has ended, whether it stored something, failed or had nothing to do.
    if (self)
        Q_EMIT self->dataSourcesChanged();
}

// Stores the edit of the source, with a fresh download of its playlist (whose save takes
// the edit along once the playlist has been read) or without.
QCoro::Task<TaskOutcome> saveSource(std::shared_ptr<IPTVServiceProtocol> service,
                                    std::shared_ptr<IPTVDataSource> source, IPTVDataSourceEdit edit,
                                    bool download)
{
    // Source and edit are moved in both branches, but only the chosen one runs. Both are held by
    // value, so they last when the sheet does not.
    QCoro::Task<void> saving = download ? service->refreshDataSource(std::move(source), std::move(edit))
                                        : service->updateDataSource(std::move(source), std::move(edit));
    // A failure comes back as a value in the outcome, so callers can clear their busy flags before
    // they look at it.
    QCoro::Task<TaskOutcome> outcome = failureOf(std::move(saving));
    const TaskOutcome result = co_await std::move(outcome);
    co_return result;
}

// A change refused because the source was deleted while it ran: the delete tells its own
// outcome, and this one has none to add.
bool deletedMeanwhile(const IPTVDataSource& source, const std::exception_ptr& failure)
{
    // Both signs are needed: the source has no stored id any more and the service did not find it.
    // A download error on a source that was deleted is still reported.
    if (!failure || source.persistentId() != 0)
        return false;
    // Throwing the stored exception again is how its type and kind can be read; it does not leave
    // this function.
    try {
        std::rethrow_exception(failure);
    } catch (const IPTVServiceError& error) {
        return error.kind() == IPTVServiceError::Case::dataSourceNotFound;
    } catch (...) {
        return false;
    }
}

} // namespace

DataSourceManagementViewModel::DataSourceManagementViewModel(QObject* parent)
    : DataSourceManagementViewModel(ViewStore::shared().iptvService(), parent)
{}

DataSourceManagementViewModel::DataSourceManagementViewModel(std::shared_ptr<IPTVServiceProtocol> service,
                                                             QObject* parent)
    : QObject(parent)
    , service_(std::move(service))
{
    // The status text is worked out from the rows, so a reset or a changed row makes it stale.
    // Both connections are made before the first load, whose signals they must catch.
    connect(&sources_, &QAbstractItemModel::modelReset, this,
            &DataSourceManagementViewModel::statusTextChanged);
    connect(&sources_, &QAbstractItemModel::dataChanged, this,
            &DataSourceManagementViewModel::statusTextChanged);
    // The presenter is not set yet at this point; the load gets by without it, since its guard
    // drops the outcome and hands nothing on.
    startLoad();
}

DataSourceManagementViewModel::Guard DataSourceManagementViewModel::guardHandingOn()
{
    // The chain of presenters is fixed at this call. A presenter set later counts for operations
    // started after that, not for those already running.
    return Guard::handOn(this, lateOutcomeReceiver(presenter_));
}

// Gives true when the sheet is still there and the caller shows the alert. On false the alert has
// been passed on, and the caller must return without touching a member. The guard is a reference
// into the caller's frame, so the caller has to keep it while it waits.
QCoro::Task<bool> DataSourceManagementViewModel::reloadAfterSuccess(const Guard& self,
                                                                    IPTVErrorHandler::AlertInfo alert)
{
    // The list is read again before a success is shown; a sheet closed before or meanwhile
    // hands the outcome on to the presenter.
    if (self) {
        co_await loadDataSources();
        if (self)
            co_return true;
    }
    // The change is already stored, so the receiver is told to read its data again.
    self.passOn(alert, true);
    co_return false;
}

QCoro::Task<void> DataSourceManagementViewModel::loadDataSources()
{
    if (!service_)
        co_return;
    setLoading(true);
    setStatusMessage(QCoreApplication::translate("Orvane", "正在加载数据源..."));
    // A copy of the pointer keeps the service alive during the read, even if the sheet and its own
    // pointer go.
    const auto service = service_;
    const auto self = LateOutcome<DataSourceManagementViewModel>::drop(this);
    QCoro::Task<IPTVServiceProtocol::Sources> reading = service->getAllDataSources();
    IPTVServiceProtocol::Sources sources = co_await std::move(reading);
    // From here on members are used, so a sheet that closed during the read ends the load.
    if (!self)
        co_return;
    // Goes first, so that the status text shown once loading ends already counts the new rows.
    sources_.setSources(std::move(sources));
    IPTVErrorHandler::logSuccess(QStringLiteral("Load data sources"),
                                 QString::number(dataSources().size()) +
                                     QStringLiteral(" data sources loaded"));
    setLoading(false);
}

// At most one change runs for each source, and further requests only leave their value behind.
// Switch on, then off, then on again during the first save: the waiting value ends as true, and if
// the save succeeded the source is already enabled, so no second save follows.
QCoro::Task<void> DataSourceManagementViewModel::toggleSource(Source source, bool enabled)
{
    if (!source)
        co_return;
    const QString id = source->id;
    if (sources_.isToggling(id)) {
        // Replaces a value left earlier, so only the latest request counts.
        wantedEnabled_.insert(id, enabled);
        co_return;
    }
    // Set before the first wait, so that a second call for this source finds it and queues its
    // value.
    sources_.setToggling(id, true);
    // A toggle that ends after the sheet has closed has handed its outcome on; the changes
    // still asked for go with the sheet.
    const auto self = LateOutcome<DataSourceManagementViewModel>::drop(this);
    bool wanted = enabled;
    while (true) {
        // Compared with the stored flag in each round: a value that is already stored costs no
        // save, while after a failed save the same value, if asked for again, is tried again.
        if (source->isEnabled != wanted) {
            QCoro::Task<void> toggling = applyToggle(source, wanted);
            co_await std::move(toggling);
        }
        if (!self)
            co_return;
        const auto next = wantedEnabled_.find(id);
        if (next == wantedEnabled_.end())
            break;
        // Read before the erase, which makes the iterator invalid.
        wanted = next.value();
        wantedEnabled_.erase(next);
    }
    // Reached only when no request is waiting. The busy mark goes by id, so it is cleared even if
    // the row has disappeared.
    sources_.setToggling(id, false);
}

QCoro::Task<void> DataSourceManagementViewModel::applyToggle(Source source, bool enabled)
{
    // The switch shows the value asked for; the source keeps its stored one until the
    // service has stored the new one.
    sources_.setPendingEnabled(source->id, enabled);
    // Taken before the save, while the presenter can still be read from the sheet.
    const auto self = guardHandingOn();
    IPTVDataSourceEdit edit;
    edit.isEnabled = enabled;
    // Enabling fetches the channels the source missed; disabling needs no playlist, so a
    // source whose address is down can still be switched off.
    QCoro::Task<TaskOutcome> saving = saveSource(service_, source, std::move(edit), enabled);
    const TaskOutcome ended = co_await std::move(saving);
    const std::exception_ptr failure = ended.failure;
    // Cleared on success and on failure alike: after a success the stored flag is the new one,
    // after a failure the switch falls back to the old one.
    if (self)
        sources_.setPendingEnabled(source->id, std::nullopt);
    if (deletedMeanwhile(*source, failure))
        co_return;
    if (failure) {
        const auto alert =
            IPTVErrorHandler::logFailure(QStringLiteral("Toggle data source"), failure, source->name);
        if (!self) {
            // The save failed, so the receiver gets the alert with no request to read again.
            self.passOn(alert, false);
            co_return;
        }
        showAlert(alert);
        co_return;
    }
    const QString done = enabled ? QCoreApplication::translate("Orvane", "enable")
                                 : QCoreApplication::translate("Orvane", "disable");
    // Name and verb go in with one call of arg(), so a "%2" inside a source's name stays as it is
    // and is not replaced by the verb.
    const auto alert = IPTVErrorHandler::successAlert(
        QCoreApplication::translate("Orvane", "%1成功").arg(done),
        QCoreApplication::translate("Orvane", "数据源 %1 已%2").arg(source->name, done));
    // On false the alert has gone to a presenter; showing it here would touch a sheet that no
    // longer exists.
    if (!co_await reloadAfterSuccess(self, alert))
        co_return;
    showAlert(alert);
}

QCoro::Task<void> DataSourceManagementViewModel::refreshSource(Source source)
{
    if (!source)
        co_return;
    setLoading(true);
    setStatusMessage(QCoreApplication::translate("Orvane", "正在刷新 %1...").arg(source->name));
    const auto self = guardHandingOn();
    // A copy, because the source is shared and an edit may change its address during the download;
    // the two are compared at the end.
    const QString url = source->url;
    // The empty edit changes no field of the source; just the playlist is fetched and stored.
    QCoro::Task<TaskOutcome> saving = saveSource(service_, source, IPTVDataSourceEdit{}, true);
    const TaskOutcome ended = co_await std::move(saving);
    const std::exception_ptr failure = ended.failure;
    // Only the loading state is cleared, without an alert, as the delete reports for itself.
    if (deletedMeanwhile(*source, failure)) {
        if (self)
            setLoading(false);
        co_return;
    }
    if (failure) {
        const auto alert =
            IPTVErrorHandler::logFailure(QStringLiteral("Refresh data source"), failure, source->name);
        if (!self) {
            self.passOn(alert, false);
            co_return;
        }
        showAlert(alert);
        setLoading(false);
        co_return;
    }
    // An edit pointed the source at another address meanwhile and stored that one's
    // playlist: the service dropped the one this refresh downloaded.
    const bool dropped = source->url != url;
    const auto alert =
        dropped ? IPTVErrorHandler::AlertInfo{QCoreApplication::translate("Orvane", "refresh"),
                                              QCoreApplication::translate(
                                                  "Orvane",
                                                  "数据源 %1 的地址已在刷新时更改，此次刷新的频道未保存")
                                                  .arg(source->name),
                                              IPTVErrorHandler::AlertSeverity::info}
                : IPTVErrorHandler::successAlert(
                      QCoreApplication::translate("Orvane", "refresh_successful"),
                      QCoreApplication::translate("Orvane", "数据源 %1 已更新").arg(source->name));
    // A dropped refresh takes this way too: the list is read again and the notice is shown like a
    // success.
    if (!co_await reloadAfterSuccess(self, alert))
        co_return;
    showAlert(alert);
    setLoading(false);
}

void DataSourceManagementViewModel::startEditing(const Source& source)
{
    if (!source)
        return;
    editing_ = source;
    showingEditSheet_ = true;
    // Numbers the sheets so that an update can recognise its own. If sheet 3 is cancelled and
    // sheet 4 opened while the update from 3 runs, its end finds 4 and leaves that sheet open.
    ++editSheetsOpened_;
    Q_EMIT editingChanged();
}

void DataSourceManagementViewModel::setShowingEditSheet(bool showing)
{
    if (showing == showingEditSheet_)
        return;
    // Hiding the sheet keeps the source being edited; cancelEditing() is what lets go of it.
    showingEditSheet_ = showing;
    Q_EMIT editingChanged();
}

QCoro::Task<void> DataSourceManagementViewModel::updateSource(QString name, QString url)
{
    // Held apart from editing_, which may be cleared or point to another source while the save
    // runs.
    const Source source = editing_;
    // One update at a time: a second call during a save ends without effect.
    if (!source || isUpdating_)
        co_return;
    // Both fields are set even if only one was changed, without white space at their ends, as
    // validateSource() checks them.
    IPTVDataSourceEdit edit;
    edit.name = name.trimmed();
    edit.url = url.trimmed();
    // Only a new address needs its playlist; the letter case of an address counts.
    const bool download = *edit.url != source->url;
    // The sheet this edit came from: the one its success closes, and no other opened since.
    const quint64 sheet = editSheetsOpened_;
    // Stays set until the list has been read again, which keeps a second update out for that time
    // too.
    setUpdating(true);
    const auto self = guardHandingOn();
    QCoro::Task<TaskOutcome> saving = saveSource(service_, source, std::move(edit), download);
    const TaskOutcome ended = co_await std::move(saving);
    const std::exception_ptr failure = ended.failure;
    if (deletedMeanwhile(*source, failure)) {
        if (self) {
            setUpdating(false);
            // The source of this sheet is gone, so the sheet closes; one opened since for another
            // source stays.
            if (editSheetsOpened_ == sheet)
                cancelEditing();
        }
        co_return;
    }
    if (failure) {
        // The source still holds its stored values.
        const auto alert =
            IPTVErrorHandler::logFailure(QStringLiteral("Update data source"), failure, source->name);
        if (!self) {
            self.passOn(alert, false);
            co_return;
        }
        // The edit sheet is left open with its source, so the update can be tried again.
        setUpdating(false);
        showAlert(alert);
        co_return;
    }
    const auto alert = IPTVErrorHandler::successAlert(
        QCoreApplication::translate("Orvane", "update_successful"),
        QCoreApplication::translate("Orvane", "数据源 %1 已更新").arg(source->name));
    // Checked before sourceChanged(), which uses the rows and the edited source of the sheet.
    if (!self) {
        self.passOn(alert, true);
        co_return;
    }
    // Row and edit form take the new values at once, ahead of the reload.
    sourceChanged(*source);
    if (!co_await reloadAfterSuccess(self, alert))
        co_return;
    setUpdating(false);
    showAlert(alert);
    if (editSheetsOpened_ == sheet)
        cancelEditing();
}

void DataSourceManagementViewModel::confirmDelete(const Source& source)
{
    if (!source)
        return;
    // Nothing is deleted yet; the source waits here until deleteConfirmedSource() or
    // cancelDelete().
    toDelete_ = source;
    showingDeleteConfirmation_ = true;
    Q_EMIT deleteConfirmationChanged();
}

QCoro::Task<void> DataSourceManagementViewModel::deleteConfirmedSource()
{
    // The local pointer keeps the source for the whole delete, whatever happens to toDelete_
    // meanwhile.
    const Source source = toDelete_;
    if (!source)
        co_return;
    // The name is read before the source goes.
    const QString name = source->name;
    // The question has been answered; the source stays chosen until the delete ends.
    showingDeleteConfirmation_ = false;
    Q_EMIT deleteConfirmationChanged();
    setLoading(true);
    setStatusMessage(QCoreApplication::translate("Orvane", "正在删除 %1...").arg(name));
    const auto service = service_;
    const auto self = guardHandingOn();
    QCoro::Task<void> deleting = service->deleteDataSource(source);
    QCoro::Task<TaskOutcome> outcome = failureOf(std::move(deleting));
    const TaskOutcome ended = co_await std::move(outcome);
    const std::exception_ptr failure = ended.failure;
    // Made before the guard is tested, because both the sheet and a presenter need it.
    const auto alert = failure
                           ? IPTVErrorHandler::logFailure(QStringLiteral("Delete data source"), failure, name)
                           : IPTVErrorHandler::successAlert(
                                 QCoreApplication::translate("Orvane", "delete_successful"),
                                 QCoreApplication::translate("Orvane", "数据源 %1 已删除").arg(name));
    if (!self) {
        // The store has changed only if the delete succeeded.
        self.passOn(alert, !failure);
        co_return;
    }
    // After a failure the list is still right, so the reload is skipped and the alert shown at
    // once.
    if (!failure && !co_await reloadAfterSuccess(self, alert))
        co_return;
    showAlert(alert);
    setLoading(false);
    cancelDelete();
}

void DataSourceManagementViewModel::cancelDelete()
{
    toDelete_.reset();
    showingDeleteConfirmation_ = false;
    Q_EMIT deleteConfirmationChanged();
}

void DataSourceManagementViewModel::cancelEditing()
{
    showingEditSheet_ = false;
    editing_.reset();
    Q_EMIT editingChanged();
}

void DataSourceManagementViewModel::dismissAlert()
{
    showingAlert_ = false;
    alert_.reset();
    Q_EMIT alertChanged();
}

qsizetype DataSourceManagementViewModel::enabledDataSourceCount() const
{
    // Counts the stored flags; a value that a switch shows while it waits to be confirmed is not
    // included.
    return std::count_if(dataSources().begin(), dataSources().end(),
                         [](const Source& source) { return source->isEnabled; });
}

qsizetype DataSourceManagementViewModel::totalChannelCount() const
{
    // Disabled sources count as well.
    qsizetype total = 0;
    for (const Source& source : dataSources())
        total += source->channelCount();
    return total;
}

QString DataSourceManagementViewModel::statusText() const
{
    // While loading, the message of the running operation takes the place of the counts.
    if (isLoading_)
        return statusMessage_;
    if (dataSources().isEmpty())
        return QCoreApplication::translate("Orvane", "no_datasources");
    const qsizetype enabled = enabledDataSourceCount();
    const qsizetype total = dataSources().size();
    const QString channels = QString::number(totalChannelCount());
    // With 5 of 5 enabled the short text names 5 sources; with 3 of 5 the text below shows "3/5".
    if (enabled == total)
        return QCoreApplication::translate("Orvane", "%1 个数据源，共 %2 个频道")
            .arg(QString::number(enabled), channels);
    return QCoreApplication::translate("Orvane", "%1/%2 个数据源已启用，共 %3 个频道")
        .arg(QString::number(enabled), QString::number(total), channels);
}

// Gives the message of the first check that fails, or an empty string when name and address can be
// stored.
QString DataSourceManagementViewModel::validateSource(const QString& name, const QString& url) const
{
    const QString trimmedName = name.trimmed();
    const QString trimmedUrl = url.trimmed();
    if (trimmedName.isEmpty())
        return QCoreApplication::translate("Orvane", "enter_datasource_name");
    if (trimmedUrl.isEmpty())
        return QCoreApplication::translate("Orvane", "enter_m3u_playlist_url");
    if (!NetworkUtility::isValidURL(trimmedUrl))
        return QCoreApplication::translate("Orvane", "enter_valid_url");
    // The source being edited is left out of the comparison, or keeping its own address would
    // count as a duplicate.
    const QString editingId = editing_ ? editing_->id : QString();
    const bool taken = std::any_of(dataSources().begin(), dataSources().end(), [&](const Source& source) {
        return (!editing_ || source->id != editingId) && source->url == trimmedUrl;
    });
    // Addresses are compared exactly, so two that differ only in letter case are different
    // sources.
    if (taken)
        return QCoreApplication::translate("Orvane", "datasource_with_url_exists");
    return {};
}

DataSourceManagementViewModel::DataSourceStats
DataSourceManagementViewModel::getDataSourceStats(const IPTVDataSource& source)
{
    // The set finds repeated categories quickly, while the list collects them for sorting.
    // Channels without a category add nothing.
    QSet<QString> seen;
    QStringList categories;
    for (const auto& channel : source.allChannels()) {
        if (channel->category && !seen.contains(*channel->category)) {
            seen.insert(*channel->category);
            categories.append(*channel->category);
        }
    }
    // Plain code point order, the same in every language.
    std::sort(categories.begin(), categories.end(),
              [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    // The sort above compares whole code points, since QString's own comparison goes by UTF-16
    // units and would put U+1F600 before U+FF21.
    return {source.name, source.channelCount(), source.isEnabled, source.updatedAt, categories};
}

// Letting go of the task does not stop it: a QCoro task runs from its call and goes on by itself.
void DataSourceManagementViewModel::startLoad()
{
    (void)loadDataSources();
}

void DataSourceManagementViewModel::setSourceEnabled(const QString& sourceId, bool enabled)
{
    // A request queued behind a running toggle ends at once, so dataSourcesChanged comes for it
    // early and again when the running one is done.
    if (const Source source = sourceWithId(sourceId))
        (void)thenReport(this, toggleSource(source, enabled));
}

void DataSourceManagementViewModel::startRefresh(const QString& sourceId)
{
    if (const Source source = sourceWithId(sourceId))
        (void)thenReport(this, refreshSource(source));
}

void DataSourceManagementViewModel::startEditing(const QString& sourceId)
{
    // An unknown id gives null, which the other overload ignores.
    startEditing(sourceWithId(sourceId));
}

void DataSourceManagementViewModel::startUpdate(const QString& name, const QString& url)
{
    // The check has to happen here, as updateSource() stores what it is given without validating
    // it.
    if (editing_ && validateSource(name, url).isEmpty())
        (void)thenReport(this, updateSource(name, url));
}

void DataSourceManagementViewModel::confirmDelete(const QString& sourceId)
{
    confirmDelete(sourceWithId(sourceId));
}

void DataSourceManagementViewModel::startDelete()
{
    (void)thenReport(this, deleteConfirmedSource());
}

QVariantMap DataSourceManagementViewModel::detailsOf(const QString& sourceId) const
{
    const Source source = sourceWithId(sourceId);
    // A source that is no longer listed gives an empty map.
    if (!source)
        return {};
    // Walks all channels of the source on each call.
    const DataSourceStats stats = getDataSourceStats(*source);
    return {{QStringLiteral("channelCount"), qint64(stats.channelCount)},
            {QStringLiteral("categoryCount"), qint64(stats.categories.size())},
            {QStringLiteral("categories"), stats.categories},
            {QStringLiteral("createdText"), DataSourceListModel::dateText(source->createdAt)}};
}

DataSourceManagementViewModel::Source
DataSourceManagementViewModel::sourceWithId(const QString& sourceId) const
{
    // An unknown id becomes row -1, for which source() returns null.
    return sources_.source(sources_.rowOf(sourceId));
}

void DataSourceManagementViewModel::setPresenter(QObject* presenter)
{
    if (presenter == presenter_)
        return;
    presenter_ = presenter;
    Q_EMIT presenterChanged();
}

void DataSourceManagementViewModel::takeLateOutcome(const IPTVErrorHandler::AlertInfo& outcome, bool changed)
{
    // The reload is started and not waited for, so the alert can appear before the rows are new.
    if (changed)
        startLoad();
    showAlert(outcome);
    // Sent for a failed change as well, just as thenReport() does.
    Q_EMIT dataSourcesChanged();
}

void DataSourceManagementViewModel::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
    // The status text switches between message and counts with this flag, so it is announced along
    // with it.
    Q_EMIT statusTextChanged();
}

void DataSourceManagementViewModel::setStatusMessage(const QString& message)
{
    if (message == statusMessage_)
        return;
    statusMessage_ = message;
    Q_EMIT statusMessageChanged();
    Q_EMIT statusTextChanged();
}

void DataSourceManagementViewModel::setUpdating(bool updating)
{
    if (updating == isUpdating_)
        return;
    isUpdating_ = updating;
    Q_EMIT isUpdatingChanged();
}

void DataSourceManagementViewModel::showAlert(IPTVErrorHandler::AlertInfo alert)
{
    // A newer alert replaces one that is still showing.
    alert_ = std::move(alert);
    showingAlert_ = true;
    Q_EMIT alertChanged();
}

void DataSourceManagementViewModel::sourceChanged(const IPTVDataSource& source)
{
    sources_.sourceChanged(source);
    // Compared by id, since a reload can put another object in the list for the same source.
    if (editing_ && editing_->id == source.id)
        Q_EMIT editingChanged();
}

} // namespace orvane
