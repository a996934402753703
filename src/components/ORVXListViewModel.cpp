/*
 * Flattens sections and items into the rows of a Qt list model and answers the delegates from
 * optional closures, falling back to the arrays or fixed values. The row count and the mapping
 * from a row to its section and item both rest on numberOfSections() and numberOfItems(), which
 * are asked afresh each time and not cached. Their answers must therefore stay the same between
 * resets: after changing a closure or an array, the owner calls reloadData() so that attached
 * views read again.
 */
#include "components/ORVXListViewModel.h"

namespace orvane {

namespace {

QVariant elementAt(const QVariantList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QVariant();
}

// A model from its closure when there is one, else from the array.
QVariant lookUp(const std::function<QVariant(ORVXIndexPath)>& block, ORVXIndexPath path,
                const QVariantList& list, int index)
{
    // Once a closure is set the array is no fallback: the closure's answer stands even when it is
    // an invalid QVariant, and it receives the path without a range check.
    return block ? block(path) : elementAt(list, index);
}

} // namespace

ORVXListViewModel::ORVXListViewModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void ORVXListViewModel::reloadData()
{
    // Nothing is cached, so there is nothing to refresh between the two calls; the reset alone
    // makes views ask for everything again.
    beginResetModel();
    endResetModel();
}

int ORVXListViewModel::numberOfSections() const
{
    return sectionCountBlock ? sectionCountBlock() : 1;
}

int ORVXListViewModel::numberOfItems(int section) const
{
    // Without the closure each section has the full array. Two sections over 3 items make 6 rows,
    // and row 4 is section 1, item 1, showing items[1] again.
    return numberCountBlock ? numberCountBlock(section) : int(items.size());
}

QVariant ORVXListViewModel::itemModel(int section, int item) const
{
    return lookUp(itemModelBlock, {section, item}, items, item);
}

QVariant ORVXListViewModel::headerModel(int section) const
{
    return lookUp(headerItemModelBlock, {section, 0}, headerItems, section);
}

QVariant ORVXListViewModel::footerModel(int section) const
{
    return lookUp(footerItemModelBlock, {section, 0}, footerItems, section);
}

QSizeF ORVXListViewModel::sizeForItem(int section, int item, QSizeF flowItemSize) const
{
    if (cellSizeBlock)
        return cellSizeBlock({section, item});
    // A default QSizeF is -1 by -1 and so not valid, which is how an omitted argument ends up as
    // 100 by 100.
    return flowItemSize.isValid() ? flowItemSize : QSizeF(100, 100);
}

// The closure is asked with the section number as the item of section 0.
QMarginsF ORVXListViewModel::insets(int section) const
{
    return cellEdgeInsetsBlock ? cellEdgeInsetsBlock({0, section}) : QMarginsF();
}

QVariantMap ORVXListViewModel::insetsForSection(int section) const
{
    const QMarginsF margins = insets(section);
    return {{QStringLiteral("top"), margins.top()},
            {QStringLiteral("left"), margins.left()},
            {QStringLiteral("bottom"), margins.bottom()},
            {QStringLiteral("right"), margins.right()}};
}

void ORVXListViewModel::selectItem(int section, int item)
{
    if (onSelectItem)
        onSelectItem(itemModel(section, item));
}

QVariant ORVXListViewModel::contextMenu(int section, int item) const
{
    return enableContextMenu && onMakeMenu ? onMakeMenu({section, item}) : QVariant();
}

void ORVXListViewModel::scrollEnded(double contentOffsetY)
{
    if (onScrollEnd)
        onScrollEnd(contentOffsetY);
}

int ORVXListViewModel::preferredFocusedRow() const
{
    if (!preferredFocusedIndexPath)
        return -1;
    // Adds up the sections before the path's own. With sections of 3 and 4 items, section 1, item
    // 2 is row 3 + 2 = 5.
    int row = 0;
    for (int section = 0; section < preferredFocusedIndexPath->section; ++section)
        row += numberOfItems(section);
    return row + preferredFocusedIndexPath->item;
}

int ORVXListViewModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks with a valid parent for the children of a row, and rows of a flat list have none.
    if (parent.isValid())
        return 0;
    int rows = 0;
    for (int section = 0, sections = numberOfSections(); section < sections; ++section)
        rows += numberOfItems(section);
    return rows;
}

std::optional<ORVXIndexPath> ORVXListViewModel::indexPathOfRow(int row) const
{
    // Takes each section's count off the row until the rest fits. With sections of 3 and 4 items,
    // row 5 becomes 2 and gives section 1, item 2. Empty sections are passed over, and a negative
    // row ends the loop at once.
    for (int section = 0, sections = numberOfSections(); section < sections && row >= 0; ++section) {
        const int count = numberOfItems(section);
        if (row < count)
            return ORVXIndexPath{section, row};
        row -= count;
    }
    return std::nullopt;
}

QVariant ORVXListViewModel::data(const QModelIndex& index, int role) const
{
    const std::optional<ORVXIndexPath> path = indexPathOfRow(index.row());
    if (!index.isValid() || !path)
        return {};
    switch (role) {
    case ItemModelRole:
        return itemModel(path->section, path->item);
    case IsSelectedRole:
        // The closure is asked at each read and nothing here emits dataChanged, so a changed
        // selection reaches the views through reloadData().
        return isSelectedItem ? QVariant(isSelectedItem(itemModel(path->section, path->item))) : QVariant();
    case SectionRole:
        return path->section;
    case ItemRole:
        return path->item;
    default:
        return {};
    }
}

QHash<int, QByteArray> ORVXListViewModel::roleNames() const
{
    return {{ItemModelRole, "itemModel"},
            {IsSelectedRole, "isSelected"},
            {SectionRole, "section"},
            {ItemRole, "item"}};
}

} // namespace orvane

#include "moc_ORVXListViewModel.cpp"
