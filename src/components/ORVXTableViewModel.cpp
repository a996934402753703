/*
 * Exposes `items` as table rows and remembers the selected look last given to each row. That look
 * overrides isSelectedItem until reloadData() clears it, so selectRow() and deselectRow() call the
 * owner's closure, then work out the new look and signal it. The owner calls reloadData() after
 * changing `items`.
 */
#include "components/ORVXTableViewModel.h"

namespace orvane {

ORVXTableViewModel::ORVXTableViewModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void ORVXTableViewModel::reloadData()
{
    beginResetModel();
    // The looks are keyed by row number and could belong to other items after a change; clearing
    // them inside the reset means views reread the closure's answer.
    shownSelected_.clear();
    endResetModel();
}

qreal ORVXTableViewModel::headerHeight(int section) const
{
    return section == 0 ? 0 : 5;
}

qreal ORVXTableViewModel::rowHeight(int section, int row, qreal estimatedRowHeight) const
{
    // The closure wins over any estimate; without it, a positive estimate makes rows size
    // themselves, and otherwise the fixed cell height applies.
    if (cellSizeBlock)
        return cellSizeBlock({section, row}).height();
    return estimatedRowHeight > 0 ? automaticDimension : cellSize.height();
}

QVariant ORVXTableViewModel::rowModel(int row) const
{
    return row >= 0 && row < items.size() ? items.at(row) : QVariant();
}

bool ORVXTableViewModel::selectedFromClosure(int row) const
{
    return isSelectedItem && isSelectedItem(rowModel(row));
}

void ORVXTableViewModel::showSelected(int row, bool selected)
{
    if (row < 0 || row >= items.size())
        return;
    shownSelected_.insert(row, selected);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {IsSelectedRole});
}

// In single selection exactly the chosen row shows as selected afterwards.
void ORVXTableViewModel::selectRow(int, int row)
{
    // The owner hears first, so in multiple selection isSelectedItem, asked below, can already
    // reflect this choice.
    if (onSelectItem)
        onSelectItem(rowModel(row));
    for (int other = 0; other < items.size(); ++other)
        showSelected(other, allowsMultipleSelection ? selectedFromClosure(other) : other == row);
}

void ORVXTableViewModel::deselectRow(int, int row)
{
    if (onDeselectItem)
        onDeselectItem(rowModel(row));
    // In single selection the row simply loses its selected look; in multiple selection the
    // owner's closure decides.
    showSelected(row, allowsMultipleSelection && selectedFromClosure(row));
}

bool ORVXTableViewModel::canEditRow(int row) const
{
    return enableEdit && canEditItem && canEditItem(rowModel(row));
}

bool ORVXTableViewModel::canMoveRow(int row) const
{
    return isMoveableItem && isMoveableItem(rowModel(row));
}

void ORVXTableViewModel::moveRow(ORVXIndexPath from, ORVXIndexPath to)
{
    // The model is read before the callback runs, so the callback is free to reorder `items`.
    if (onMoveItem)
        onMoveItem(ORVXListMoveModel{.from = from, .to = to, .model = rowModel(from.item)});
}

int ORVXTableViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items.size());
}

QVariant ORVXTableViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items.size())
        return {};
    switch (role) {
    case ItemModelRole:
        return rowModel(index.row());
    case IsSelectedRole:
        // The fallback argument is evaluated even when a look is remembered, so isSelectedItem
        // runs at each read of this role.
        return shownSelected_.value(index.row(), selectedFromClosure(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> ORVXTableViewModel::roleNames() const
{
    return {{ItemModelRole, "itemModel"}, {IsSelectedRole, "isSelected"}};
}

} // namespace orvane

#include "moc_ORVXTableViewModel.cpp"
