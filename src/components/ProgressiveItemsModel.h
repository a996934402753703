#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// The first `loadedItemsCount` rows of its source model, for a grid that reveals a long
// list in batches. Growing the count inserts rows, so a view keeps its place.
class ProgressiveItemsModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        int loadedItemsCount READ loadedItemsCount WRITE setLoadedItemsCount NOTIFY loadedItemsCountChanged)

public:
    static constexpr int batchSize = 20;
    static constexpr double threshold = 0.8;

    explicit ProgressiveItemsModel(QObject* parent = nullptr);

    // The count after the item at `position` of `total` items came into view while
    // `loaded` are shown, or nothing when it stays: only an item at or past 80 % of what is
    // shown brings up to twenty more. A position outside the list changes nothing.
    static std::optional<int> nextLoadedCount(int position, int loaded, int total);

    int loadedItemsCount() const { return loadedItemsCount_; }
    void setLoadedItemsCount(int count);

    // Called when the item at `position` of the source comes into view.
    Q_INVOKABLE void loadMoreIfNeeded(int position);

Q_SIGNALS:
    void loadedItemsCountChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int loadedItemsCount_ = batchSize;
};

} // namespace orvane
