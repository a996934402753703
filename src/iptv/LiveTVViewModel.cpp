/*
 * Keeps the live-TV page's state over the IPTV service and reports changes through signals. A load
 * starts three reads; the channel read rebuilds the search index and the position lists, and
 * filterChannels then hands the list model the rows that category and search text keep. Adding,
 * refreshing and cleaning up go through the service first and load again afterwards. The model may
 * be deleted during a wait, so coroutines that touch members afterwards check a guard first, and
 * list reads and full refreshes also compare a number so that the newest wins.
 */
#include "iptv/LiveTVViewModel.h"

#include "core/platform/LateOutcome.h"
#include "iptv/IPTVPlayerIntegration.h"
#include "iptv/IPTVText.h"
#include "iptv/LiveTVNavigationHelper.h"
#include "iptv/TaskFailure.h"
#include "model/IPTVServiceError.h"
#include "shell/ViewStore.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace orvane {

LiveTVViewModel::LiveTVViewModel(QObject* parent)
    : LiveTVViewModel(ViewStore::shared().iptvService(), {}, parent)
{}

LiveTVViewModel::LiveTVViewModel(std::shared_ptr<IPTVServiceProtocol> service, Player play, QObject* parent)
    : QObject(parent)
    , service_(std::move(service))
    , play_(std::move(play))
{
    // The shared integration is looked up when a channel is played, not when the model is built.
    if (!play_)
        play_ = [](const std::shared_ptr<IPTVChannel>& channel) {
            IPTVPlayerIntegration::shared().playChannel(channel);
        };
    LiveTVNavigationHelper::setupNotificationObservers(*this);
    // Once the page that made the model has been drawn: it shows the loading state meanwhile.
    setReads(+1);
    QTimer::singleShot(0, this, [this] {
        // Gives back the count taken in the constructor just before loadData takes its own;
        // without a service the reading state ends here.
        setReads(-1);
        startLoadData();
    });
}

LiveTVViewModel::~LiveTVViewModel() = default;

QString LiveTVViewModel::allText()
{
    return iptvText("all");
}

QStringList LiveTVViewModel::categoryTitles() const
{
    QStringList titles{allText()};
    for (const QString& category : categories_)
        titles.append(iptvCategoryTitle(category));
    return titles;
}

// Chip 0 is "all", so a stored category sits one past its place in categories_: the third stored
// one is chip 3. A selection the list does not hold gives -1.
int LiveTVViewModel::selectedCategoryIndex() const
{
    if (!selectedCategory_)
        return 0;
    const qsizetype at = categories_.indexOf(*selectedCategory_);
    return at < 0 ? -1 : int(at) + 1;
}

QString LiveTVViewModel::selectedCategoryTitle() const
{
    return selectedCategory_ ? iptvCategoryTitle(*selectedCategory_) : allText();
}

void LiveTVViewModel::setSearchText(const QString& text)
{
    const bool changed = text != searchText_;
    searchText_ = text;
    if (changed)
        Q_EMIT searchTextChanged();
    // Runs even when the text stayed the same.
    filterChannels();
}

void LiveTVViewModel::setShowingAddDataSource(bool showing)
{
    if (showing == showingAddDataSource_)
        return;
    showingAddDataSource_ = showing;
    Q_EMIT showingAddDataSourceChanged();
}

void LiveTVViewModel::setShowingManageDataSources(bool showing)
{
    if (showing == showingManageDataSources_)
        return;
    showingManageDataSources_ = showing;
    Q_EMIT showingManageDataSourcesChanged();
}

void LiveTVViewModel::setShowingAlert(bool showing)
{
    if (showing == showingAlert_)
        return;
    showingAlert_ = showing;
    Q_EMIT showingAlertChanged();
}

QString LiveTVViewModel::alertTitle() const
{
    return alert_ ? alert_->title : QString();
}

QString LiveTVViewModel::alertMessage() const
{
    return alert_ ? alert_->message : QString();
}

QString LiveTVViewModel::channelCountText() const
{
    if (isLoading_)
        return statusMessage_;
    const qsizetype shown = filtered_.size();
    const qsizetype total = channels_.size();
    // With 120 channels of which 8 are kept, the text names both numbers; with all 120 kept, the
    // total is enough.
    if (shown == total)
        return iptvText("共 %1 个频道").arg(total);
    return iptvText("显示 %1 个频道，共 %2 个").arg(shown).arg(total);
}

QString LiveTVViewModel::dataSourceText() const
{
    if (dataSourceCount_ == 0)
        return iptvText("no_datasources");
    // Five sources with three enabled read as "3/5"; with all five enabled only the count is
    // shown.
    if (enabledDataSourceCount_ == dataSourceCount_)
        return iptvText("%1 个数据源").arg(dataSourceCount_);
    return iptvText("%1/%2 个数据源已启用").arg(enabledDataSourceCount_).arg(dataSourceCount_);
}

QString LiveTVViewModel::lastUpdateText() const
{
    if (!lastUpdateDate_)
        return {};
    // Shown in the local time zone and as the time of day alone, without a date.
    return iptvText("最后更新: %1")
        .arg(QLocale().toString(lastUpdateDate_->toLocalTime().time(), QLocale::ShortFormat));
}

QCoro::Task<void> LiveTVViewModel::loadData()
{
    // Without the app's service (nothing installed it) there is nothing stored to show.
    if (!service_)
        co_return;
    setReads(+1);
    QPointer<LiveTVViewModel> self(this);
    // The three run side by side, each applying its answer when it comes.
    QCoro::Task<void> channels = loadChannels();
    QCoro::Task<void> categories = loadCategories();
    QCoro::Task<void> info = loadDataSourceInfo();
    // QCoro tasks start running when they are called, so all three reads are already under way.
    // Awaiting them in turn only holds back the end of the reading state until the last has
    // finished.
    co_await std::move(channels);
    co_await std::move(categories);
    co_await std::move(info);
    if (self)
        setReads(-1);
}

QCoro::Task<void> LiveTVViewModel::loadChannels()
{
    // This copy keeps the service alive across the wait even if the model is deleted.
    const auto service = service_;
    QPointer<LiveTVViewModel> self(this);
    // Taken before the wait: if reads 4 and 5 overlap, channelReads_ is 5 when read 4 resumes, and
    // read 4 leaves the lists alone.
    const quint64 mine = ++channelReads_;
    auto read = service->getAllChannels();
    Channels loaded = co_await std::move(read);
    // An older read that answers late (after a newer one) is dropped.
    if (!self || self->channelReads_ != mine)
        co_return;
    // Nothing waits from here to the filter call, so the channels, the index and the positions
    // change together. Positions are indexes into channels_ and mean nothing against another list.
    channels_ = std::move(loaded);
    searchIndex_ = ChannelSearchIndex(channels_);
    std::vector<qsizetype> all(size_t(channels_.size()));
    QHash<QString, std::vector<qsizetype>> byCategory;
    // Channels in categories A, B, A give 0, 1, 2 for the full list, 0, 2 for A and 1 for B, each
    // in channel order.
    for (qsizetype at = 0; at < channels_.size(); ++at) {
        all[size_t(at)] = at;
        byCategory[channels_[at]->effectiveCategory()].push_back(at);
    }
    allPositions_ = std::make_shared<const std::vector<qsizetype>>(std::move(all));
    categoryPositions_.clear();
    for (auto it = byCategory.begin(); it != byCategory.end(); ++it)
        categoryPositions_.insert(it.key(),
                                  std::make_shared<const std::vector<qsizetype>>(std::move(it.value())));
    // The remembered searches hold positions in the replaced list, so they must go before
    // filtering runs again.
    narrowings_.clear();
    filterChannels();
    IPTVErrorHandler::logSuccess(QStringLiteral("Load channels"),
                                 QString::number(channels_.size()) + QStringLiteral(" channels loaded"));
}

QCoro::Task<void> LiveTVViewModel::loadCategories()
{
    const auto service = service_;
    QPointer<LiveTVViewModel> self(this);
    const quint64 mine = ++categoryReads_;
    auto read = service->getAllCategories();
    QStringList loaded = co_await std::move(read);
    // An older read that answers late (after a newer one) is dropped.
    if (!self || self->categoryReads_ != mine)
        co_return;
    // In the service's order (code points of the composed forms): a sort of our own by UTF-16
    // units would put characters beyond the first plane (emoji) before full-width forms.
    categories_ = std::move(loaded);
    Q_EMIT categoriesChanged();
    // A selected category that is no longer stored falls back to "all", which changes the rows as
    // well.
    if (selectedCategory_ && !categories_.contains(*selectedCategory_)) {
        selectedCategory_.reset();
        filterChannels();
    }
    // Sent even when the selection stays, because its chip index depends on the list: a new
    // category ahead of it moves it by one.
    Q_EMIT selectedCategoryChanged();
}

QCoro::Task<void> LiveTVViewModel::loadDataSourceInfo()
{
    const auto service = service_;
    QPointer<LiveTVViewModel> self(this);
    const quint64 mine = ++infoReads_;
    auto read = service->getDataSourceStats();
    const IPTVDataSourceStats stats = co_await std::move(read);
    // An older read that answers late (after a newer one) is dropped.
    if (!self || self->infoReads_ != mine)
        co_return;
    dataSourceCount_ = stats.total;
    enabledDataSourceCount_ = stats.enabled;
    lastUpdateDate_ = stats.lastUpdate;
    Q_EMIT dataSourceInfoChanged();
    // canRefresh and the footer texts are bound to textsChanged, not to dataSourceInfoChanged.
    Q_EMIT textsChanged();
}

// The rows depend on channels_, the selected category and the search text; code that changes any
// of the three must call this afterwards.
void LiveTVViewModel::filterChannels()
{
    // Blanks alone are no search; otherwise the text is matched as typed, blanks included.
    const QString query = searchText_.trimmed().isEmpty() ? QString() : searchText_.toLower();
    filtered_.setRows(channels_, keptPositions(query));
    Q_EMIT textsChanged();
}

// Keeps a stack of searches. Typing "c", "cc", "cct" pushes three entries, each filtered from the
// one below. Going back to "cc" pops "cct", which "cc" does not contain, and returns the stored
// positions. Typing "news" next pops them all and starts from the whole category.
ChannelListModel::Positions LiveTVViewModel::keptPositions(const QString& query)
{
    // The remembered positions are subsets of one category, so another category empties the stack.
    if (narrowedCategory_ != selectedCategory_) {
        narrowings_.clear();
        narrowedCategory_ = selectedCategory_;
    }
    ChannelListModel::Positions category =
        selectedCategory_ ? categoryPositions_.value(*selectedCategory_) : allPositions_;
    // A selected category can have no channels, and before the first read there are no positions
    // at all; the list model then gets an empty list instead of a null pointer.
    if (!category)
        category = std::make_shared<const std::vector<qsizetype>>();
    // Returns without popping, so earlier searches stay remembered while the field is empty.
    if (query.isEmpty())
        return category;
    // A channel that holds a query within one of its texts holds every part of it there.
    while (!narrowings_.empty() && !query.contains(narrowings_.back().query))
        narrowings_.pop_back();
    if (!narrowings_.empty() && narrowings_.back().query == query)
        return narrowings_.back().positions;
    const ChannelListModel::Positions& from = narrowings_.empty() ? category : narrowings_.back().positions;
    // The reference above may point into narrowings_, so matching has to finish before push_back,
    // which can move the entries.
    auto kept = std::make_shared<const std::vector<qsizetype>>(searchIndex_.matching(query, *from));
    narrowings_.push_back({query, kept});
    return kept;
}

void LiveTVViewModel::selectCategory(std::optional<QString> category)
{
    selectedCategory_ = std::move(category);
    Q_EMIT selectedCategoryChanged();
    filterChannels();
}

// The inverse of selectedCategoryIndex: chip n is categories_[n - 1]. An index outside the chips
// is ignored.
void LiveTVViewModel::selectCategoryAt(int index)
{
    if (index == 0)
        selectCategory(std::nullopt);
    else if (index > 0 && index <= categories_.size())
        selectCategory(categories_[index - 1]);
}

void LiveTVViewModel::clearSearch()
{
    setSearchText(QString());
}

QCoro::Task<void> LiveTVViewModel::addDataSource(QString name, QString url)
{
    // Blank input ends here, before the loading state is set, so there is nothing to undo.
    if (name.trimmed().isEmpty() || url.trimmed().isEmpty()) {
        showAlert(IPTVErrorHandler::alertInfo(IPTVServiceError::invalidUrl()));
        co_return;
    }
    setLoading(true);
    setStatusMessage(iptvText("正在添加数据源..."));
    const auto service = service_;
    const auto self = LateOutcome<LiveTVViewModel>::drop(this);
    QCoro::Task<void> adding = service->addDataSource(name, url);
    // failureOf turns a thrown error into a value, so the code below can check that the model
    // still exists before it reports the failure.
    QCoro::Task<TaskOutcome> outcome = failureOf(std::move(adding));
    const TaskOutcome ended = co_await std::move(outcome);
    const std::exception_ptr failure = ended.failure;
    if (!self)
        co_return;
    if (failure) {
        // After a failure the sheet is left as it is and the lists are not read again.
        showAlert(IPTVErrorHandler::logFailure(QStringLiteral("Add data source"), failure, name));
        setLoading(false);
        co_return;
    }
    // The loading state spans this read too, and the success alert waits for it to end.
    QCoro::Task<void> loading = loadData();
    co_await std::move(loading);
    if (!self)
        co_return;
    showAlert(IPTVErrorHandler::successAlert(iptvText("add_successful"),
                                             iptvText("数据源 %1 已成功添加").arg(name)));
    setShowingAddDataSource(false);
    setLoading(false);
}

QCoro::Task<void> LiveTVViewModel::refreshDataSources()
{
    setLoading(true);
    setStatusMessage(iptvText("正在刷新数据源..."));
    // Starting this one cancels the one still running: it sees a newer number and stops.
    const quint64 mine = ++refreshesStarted_;
    const auto service = service_;
    const auto self = LateOutcome<LiveTVViewModel>::drop(this);
    // If refreshes 1 and 2 overlap, 1 wakes to find the number at 2 and returns without an alert
    // and without setLoading(false); ending the loading state is left to 2. The model is tested
    // first because the number is read through it.
    const auto cancelled = [&] { return !self || self->refreshesStarted_ != mine; };
    QCoro::Task<void> refreshing = service->refreshAllDataSources();
    QCoro::Task<TaskOutcome> outcome = failureOf(std::move(refreshing));
    const TaskOutcome ended = co_await std::move(outcome);
    const std::exception_ptr failure = ended.failure;
    if (cancelled())
        co_return;
    // Read again after a failure too: the sources refreshed before or after the one that
    // failed have new channels, and the ones shown until now are no longer stored.
    QCoro::Task<void> loading = loadData();
    co_await std::move(loading);
    // Checked again because a newer refresh may have started, or the model may have gone, during
    // the read.
    if (cancelled())
        co_return;
    Q_EMIT sourcesChanged();
    if (failure)
        showAlert(IPTVErrorHandler::logFailure(QStringLiteral("Refresh data sources"), failure));
    else
        showAlert(IPTVErrorHandler::successAlert(iptvText("refresh_complete"), iptvText("所有数据源已更新")));
    setLoading(false);
}

// Uses nothing of the model after the wait, so it needs no guard.
QCoro::Task<bool> LiveTVViewModel::validateDataSourceUrl(QString url)
{
    const auto service = service_;
    QCoro::Task<bool> checking = service->validateDataSourceUrl(std::move(url));
    const bool valid = co_await std::move(checking);
    co_return valid;
}

void LiveTVViewModel::playChannel(const std::shared_ptr<IPTVChannel>& channel)
{
    if (!channel || !channel->isValid()) {
        showAlert(IPTVErrorHandler::alertInfo(IPTVServiceError::invalidUrl()));
        return;
    }
    // A std::exception from the launcher is logged with the channel's name and shown as an alert
    // instead of reaching the caller.
    try {
        play_(channel);
    } catch (const std::exception& error) {
        IPTVErrorHandler::logError(QStringLiteral("Play channel"), error, channel->displayName());
        showAlert(IPTVErrorHandler::alertInfo(error));
    }
}

// The row counts in the filtered list, not in channels_; a row without a channel is ignored.
void LiveTVViewModel::playChannelAt(int row)
{
    if (const std::shared_ptr<IPTVChannel> channel = filtered_.channel(row))
        playChannel(channel);
}

// Hides the alert before clearing it, so its texts do not go empty while it still counts as shown.
void LiveTVViewModel::dismissAlert()
{
    setShowingAlert(false);
    alert_.reset();
    Q_EMIT alertChanged();
}

// Does nothing while an add or a refresh has the loading state. It sets no loading state, status
// message or alert of its own; only the reading state shows during the load.
QCoro::Task<void> LiveTVViewModel::performBackgroundRefresh()
{
    if (isLoading_)
        co_return;
    const auto service = service_;
    const auto self = LateOutcome<LiveTVViewModel>::drop(this);
    QCoro::Task<void> refreshing = service->backgroundRefresh();
    co_await std::move(refreshing);
    if (self) {
        QCoro::Task<void> loading = loadData();
        co_await std::move(loading);
    }
}

QCoro::Task<void> LiveTVViewModel::cleanupData()
{
    const auto service = service_;
    const auto self = LateOutcome<LiveTVViewModel>::drop(this);
    bool cleaned = false;
    try {
        QCoro::Task<void> cleaning = service->cleanupOrphanedChannels();
        co_await std::move(cleaning);
        cleaned = true;
    } catch (const std::exception& error) {
        IPTVErrorHandler::logError(QStringLiteral("Cleanup data"), error);
    }
    // Only a successful cleanup is followed by a read; a failed one is logged without an alert.
    if (cleaned && self) {
        QCoro::Task<void> loading = loadData();
        co_await std::move(loading);
    }
}

// Dropping the returned task does not end the coroutine: QCoro lets it run on by itself.
void LiveTVViewModel::startLoadData()
{
    (void)loadData();
}

void LiveTVViewModel::startRefresh()
{
    (void)refreshDataSources();
}

void LiveTVViewModel::takeLateOutcome(const IPTVErrorHandler::AlertInfo& outcome, bool changed)
{
    if (changed) {
        // Returns before the lists are in, so the alert below does not wait for them.
        startLoadData();
        Q_EMIT sourcesChanged();
    }
    showAlert(outcome);
}

void LiveTVViewModel::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
    // channelCountText, showsEmptyState and canRefresh all depend on the loading state.
    Q_EMIT textsChanged();
}

void LiveTVViewModel::setStatusMessage(const QString& message)
{
    if (message == statusMessage_)
        return;
    statusMessage_ = message;
    Q_EMIT statusMessageChanged();
    // channelCountText shows this message while loading.
    Q_EMIT textsChanged();
}

// The content is set first, so the texts are in place when the alert appears. If one is already
// showing, its texts are replaced and showingAlertChanged stays silent.
void LiveTVViewModel::showAlert(IPTVErrorHandler::AlertInfo alert)
{
    alert_ = std::move(alert);
    Q_EMIT alertChanged();
    setShowingAlert(true);
}

// Loads can overlap, so they are counted: going 0, 1, 2, 1, 0 signals only at the first and the
// last step.
void LiveTVViewModel::setReads(int delta)
{
    const bool before = isReading();
    readsRunning_ += delta;
    if (before != isReading())
        Q_EMIT isReadingChanged();
}

} // namespace orvane
