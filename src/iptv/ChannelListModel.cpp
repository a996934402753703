/*
 * Serves channels to a view through an indirection: row r shows the channel at position r of rows_
 * within source_, so each position must lie inside that list. Both setters end in replaceRows(),
 * which swaps list and positions together and drops the copy cached by channels(). The other
 * readers go through the positions and never fill that cache.
 */
#include "iptv/ChannelListModel.h"

#include "iptv/IPTVText.h"

#include <algorithm>

namespace orvane {

const ChannelListModel::Channels& ChannelListModel::channels() const
{
    if (!channels_) {
        Channels shown;
        shown.reserve(size());
        for (qsizetype row = 0; row < size(); ++row)
            shown.append(source_[(*rows_)[size_t(row)]]);
        channels_ = std::move(shown);
    }
    return *channels_;
}

void ChannelListModel::setChannels(Channels channels)
{
    // The identity mapping: three channels give the positions 0, 1, 2.
    auto rows = std::make_shared<std::vector<qsizetype>>(size_t(channels.size()));
    for (size_t row = 0; row < rows->size(); ++row)
        (*rows)[row] = qsizetype(row);
    setRows(std::move(channels), std::move(rows));
}

void ChannelListModel::setRows(Channels source, Positions rows)
{
    // Null positions count as no rows. Going from 10 rows to 4 removes rows 4 to 9 and reports
    // rows 0 to 3 as changed; going from 4 to 10 inserts rows 4 to 9 instead.
    const qsizetype before = size();
    const qsizetype after = rows ? qsizetype(rows->size()) : 0;
    Q_EMIT rowsAboutToBeReplaced();
    if (after < before) {
        // The swap must lie between begin and end, because size() gives the new count as soon as
        // it is made.
        beginRemoveRows({}, int(after), int(before - 1));
        replaceRows(std::move(source), std::move(rows));
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, int(before), int(after - 1));
        replaceRows(std::move(source), std::move(rows));
        endInsertRows();
    } else {
        replaceRows(std::move(source), std::move(rows));
    }
    Q_EMIT rowsReplaced();
    if (const qsizetype kept = std::min(before, after); kept > 0)
        Q_EMIT dataChanged(index(0), index(int(kept - 1)));
}

void ChannelListModel::replaceRows(Channels source, Positions rows)
{
    source_ = std::move(source);
    rows_ = std::move(rows);
    // The copy belongs to the old selection; a reference that channels() returned earlier ends
    // here.
    channels_.reset();
}

std::shared_ptr<IPTVChannel> ChannelListModel::channel(qsizetype row) const
{
    return row >= 0 && row < size() ? source_[(*rows_)[size_t(row)]] : nullptr;
}

int ChannelListModel::rowOf(const QString& channelId) const
{
    for (qsizetype row = 0; row < size(); ++row) {
        if (source_[(*rows_)[size_t(row)]]->id == channelId)
            return int(row);
    }
    return -1;
}

int ChannelListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(size());
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= size() || index.column() != 0)
        return {};
    const IPTVChannel* found = source_[(*rows_)[size_t(row)]].get();
    if (!found)
        return {};
    switch (role) {
    case ChannelIdRole:
        return found->id;
    case Qt::DisplayRole:
    case NameRole:
        return found->displayName();
    case CategoryRole:
        return iptvCategoryTitle(found->effectiveCategory());
    case LogoUrlRole:
        return found->logoUrl.value_or(QString());
    case StreamUrlRole:
        return found->streamUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelListModel::roleNames() const
{
    return {{ChannelIdRole, "channelId"},
            {NameRole, "name"},
            {CategoryRole, "category"},
            {LogoUrlRole, "logoUrl"},
            {StreamUrlRole, "streamUrl"}};
}

} // namespace orvane
