/*
 * Shows a leading slice of the source rows and lengthens it as the view nears its end. A reported
 * position goes through a pure counting rule; a new count is stored, the row filter runs again and
 * the change is signalled.
 */
#include "components/ProgressiveItemsModel.h"

#include "core/platform/Log.h"

#include <algorithm>

namespace orvane {

ProgressiveItemsModel::ProgressiveItemsModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{}

std::optional<int> ProgressiveItemsModel::nextLoadedCount(int position, int loaded, int total)
{
    if (position < 0 || position >= total)
        return std::nullopt;
    // With 20 loaded the limit is 16: position 15 changes nothing, 16 asks for more.
    if (position < int(loaded * threshold))
        return std::nullopt;
    if (loaded >= total)
        return std::nullopt;
    // With 40 of 45 loaded, min(20, 5) gives 45.
    return loaded + std::min(batchSize, total - loaded);
}

void ProgressiveItemsModel::setLoadedItemsCount(int count)
{
    if (loadedItemsCount_ == count)
        return;
    loadedItemsCount_ = count;
    invalidateRowsFilter();
    Q_EMIT loadedItemsCountChanged();
}

void ProgressiveItemsModel::loadMoreIfNeeded(int position)
{
    const int total = sourceModel() ? sourceModel()->rowCount() : 0;
    const std::optional<int> next = nextLoadedCount(position, loadedItemsCount_, total);
    if (!next)
        return;
    setLoadedItemsCount(*next);
    log::line("Service/TVPerformanceManager", QStringLiteral("loadMoreIfNeeded(item:)"), __LINE__,
              QStringLiteral("Progressive loading: loaded %1/%2 items").arg(*next).arg(total));
}

bool ProgressiveItemsModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return sourceRow < loadedItemsCount_;
}

} // namespace orvane

#include "moc_ProgressiveItemsModel.cpp"
