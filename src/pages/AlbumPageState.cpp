#include "pages/AlbumPageState.h"

#include "core/platform/FreedMemory.h"
#include "core/platform/LateOutcome.h"
#include "pages/HomePageSupport.h"
#include "settings/AppearancesSettings.h"
#include "shell/MediaItem.h"
#include "shell/ViewStore.h"

#include <QCoro/QCoroFuture>
#include <QUuid>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace orvane {

namespace {

// What a sort run on the pool hands back: the keys it used (made there for a new list) and
// the positions of their list in the chosen order.
struct AlbumSortResult
{
    std::shared_ptr<const SortKeys> keys;
    std::vector<qsizetype> order;
};

bool albumAnswerIsEmpty(const std::optional<QList<ORVXMediaModel>>& answer)
{
    return !answer || answer->isEmpty();
}

} // namespace

AlbumPageState::AlbumPageState(QObject* parent)
    : QObject(parent)
    , ns_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

AlbumPageState::~AlbumPageState() = default;

void AlbumPageState::setArgs(const AlbumPageArgs& args)
{
    if (args == args_)
        return;
    args_ = args;
    Q_EMIT argsChanged();
}

void AlbumPageState::setNavigator(Navigator* navigator)
{
    if (navigator_ == navigator)
        return;
    navigator_ = navigator;
    Q_EMIT navigatorChanged();
}

void AlbumPageState::setStore(ViewStore* store)
{
    if (store_ == store)
        return;
    store_ = store;
    Q_EMIT storeChanged();
}

ViewStore& AlbumPageState::viewStore() const
{
    return store_ ? *store_ : ViewStore::shared();
}

QString AlbumPageState::title() const
{
    if (args_.media() && args_.media()->title)
        return *args_.media()->title;
    if (args_.actor() && args_.actor()->name)
        return *args_.actor()->name;
    return QStringLiteral("Trending Today");
}

QVariantList AlbumPageState::sortRows() const
{
    QVariantList rows;
    for (const sorttype::SortMenuRow& row : sorttype::menuRows) {
        rows.append(QVariantMap{
            {QStringLiteral("symbol"), QString::fromLatin1(row.symbol)},
            {QStringLiteral("labelKey"), QString::fromUtf8(row.labelKey)},
            {QStringLiteral("arrow"), sorttype::arrowSymbol(row, sortType_)},
        });
    }
    return rows;
}

bool AlbumPageState::showsScrollBar() const
{
    return !AppearancesSettings::shared().hideListScrollBar();
}

QCoro::Task<> AlbumPageState::loadItems(bool refresh)
{
    const auto self = LateOutcome<AlbumPageState>::drop(this);
    setIsLoading(true);
    if (args_.media()) {
        const QString albumId = args_.media()->id.value_or(QString());
        const ViewStore::AlbumMedias answer = co_await viewStore().fetchAlbumMedias(albumId, refresh);
        if (!self)
            co_return;
        // A Refresh that fails, or that the server answers with an empty list (its answer to
        // a failed request too), leaves the grid as it is.
        if (!(refresh && !allItems_.isEmpty() && albumAnswerIsEmpty(answer.items))) {
            setAllItems(answer.items.value_or(QList<ORVXMediaModel>()));
            setListNotice(answer.notice);
        }
        co_await applySort();
        if (!self)
            co_return;
        setIsLoading(false);
        if (!answer.fromCache)
            co_return;
        // The cached list is up; the server's list replaces it when one comes.
        const ViewStore::AlbumMedias fresh = co_await viewStore().fetchAlbumMedias(albumId, true);
        if (!self || albumAnswerIsEmpty(fresh.items))
            co_return;
        setAllItems(*fresh.items);
        setListNotice(fresh.notice);
        co_await applySort();
        co_return;
    }
    if (args_.actor()) {
        const IApiCompat::Dictionary query{
            {QStringLiteral("PersonIds"), args_.actor()->id.value_or(QString())},
            {QStringLiteral("IncludeItemTypes"), QStringLiteral("Movie,Series")},
        };
        const std::optional<QList<ORVXMediaModel>> answer = co_await viewStore().fetchMedias(query);
        if (!self)
            co_return;
        setAllItems(answer.value_or(QList<ORVXMediaModel>()));
    }
    co_await applySort();
    if (self)
        setIsLoading(false);
}

QCoro::Task<> AlbumPageState::loadIfEmpty()
{
    // The page can come on screen twice while it is being made and shown; the load already
    // out serves both, so the server is asked for the album once.
    if (!allItems_.isEmpty() || appearanceLoadOut_)
        co_return;
    const auto self = LateOutcome<AlbumPageState>::drop(this);
    appearanceLoadOut_ = true;
    co_await loadItems(false);
    if (self)
        appearanceLoadOut_ = false;
}

QCoro::Task<> AlbumPageState::selectSort(SortType primary, SortType reverse)
{
    sortType_ = sorttype::switched(sortType_, primary, reverse);
    Q_EMIT currentSortTypeChanged();
    co_await applySort();
}

void AlbumPageState::chooseSortRow(int row)
{
    if (row < 0 || row >= int(sorttype::menuRows.size()))
        return;
    const sorttype::SortMenuRow& chosen = sorttype::menuRows[size_t(row)];
    selectSort(chosen.first, chosen.second);
}

void AlbumPageState::open(int row)
{
    if (row < 0 || row >= items_.count() || !navigator_)
        return;
    navigator_->navigate(HomePageSupport::mediaRoute(MediaItem(items_.at(row)), ns_));
}

int AlbumPageState::rowOf(const QString& id) const
{
    for (int row = 0; row < items_.count(); ++row) {
        if (items_.at(row).id == id)
            return row;
    }
    return -1;
}

void AlbumPageState::setListNotice(const QString& notice)
{
    if (notice == listNotice_)
        return;
    listNotice_ = notice;
    Q_EMIT listNoticeChanged();
}

void AlbumPageState::setIsLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void AlbumPageState::setAllItems(QList<ORVXMediaModel> items)
{
    releaseOnPool(std::exchange(allItems_, std::move(items)));
    releaseOnPool(std::exchange(keys_, nullptr));
    ++listGeneration_;
}

QCoro::Task<> AlbumPageState::applySort()
{
    const auto self = LateOutcome<AlbumPageState>::drop(this);
    const quint64 sortRun = ++sortGeneration_;
    const quint64 list = listGeneration_;
    // Tens of thousands of titles take longer to normalise than a frame lasts.
    QFuture<AlbumSortResult> sorting =
        QtConcurrent::run([keys = keys_, loaded = allItems_, type = sortType_]() {
            std::shared_ptr<const SortKeys> used = keys ? keys : std::make_shared<const SortKeys>(loaded);
            std::vector<qsizetype> order = used->order(type);
            return AlbumSortResult{std::move(used), std::move(order)};
        });
    AlbumSortResult result = co_await sorting;
    if (!self)
        co_return;
    if (list == listGeneration_ && !keys_)
        keys_ = result.keys;
    // A later run started from a newer list or order and shows that instead. The grid reads
    // the keys' own list through the order, so a switch copies no record; the list it drops
    // may be the last hold on a replaced one.
    if (sortRun == sortGeneration_)
        releaseOnPool(items_.setOrderedItems(result.keys->items(), std::move(result.order)));
    // Of a run a newer list overtook, these may hold that old list's last references.
    releaseOnPool(std::move(result.keys));
    releaseOnPool(std::move(sorting));
}

} // namespace orvane

#include "moc_AlbumPageState.cpp"
