/*
 * Wraps each change to the item list in the begin and end calls that QAbstractListModel requires,
 * then signals the new count, so attached views follow row by row. data() hands out one field of a
 * row per role.
 */
#include "danmaku/DanmakuItemModel.h"

#include <QColor>

namespace orvane {

DanmakuItemModel::DanmakuItemModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void DanmakuItemModel::append(QList<DanmakuItem> items)
{
    if (items.isEmpty())
        return;
    const int first = count();
    // The last row is inclusive: with 3 rows held and 2 added, rows 3 to 4 are announced.
    beginInsertRows({}, first, first + int(items.size()) - 1);
    items_.append(std::move(items));
    endInsertRows();
    Q_EMIT countChanged();
}

void DanmakuItemModel::removeFirst(qsizetype count)
{
    // Removing nothing would announce the range 0 to -1, which Qt does not accept; clear() on an
    // empty model ends here. A positive count must not exceed the rows held.
    if (count <= 0)
        return;
    beginRemoveRows({}, 0, int(count) - 1);
    items_.remove(0, count);
    endRemoveRows();
    Q_EMIT countChanged();
}

void DanmakuItemModel::clear()
{
    removeFirst(items_.size());
}

int DanmakuItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DanmakuItemModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DanmakuItem& item = items_.at(index.row());
    switch (role) {
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case TextRole:
        return item.comment.content;
    case ColorRole:
        // The mask keeps the low 24 bits, and fromRgb ignores alpha, so the colour is opaque.
        return QColor::fromRgb(QRgb(item.comment.color & 0xffffff));
    case LaneRole:
        return item.lane;
    default:
        return {};
    }
}

QHash<int, QByteArray> DanmakuItemModel::roleNames() const
{
    return {{IdRole, "id"}, {TextRole, "text"}, {ColorRole, "color"}, {LaneRole, "lane"}};
}

} // namespace orvane

#include "moc_DanmakuItemModel.cpp"
