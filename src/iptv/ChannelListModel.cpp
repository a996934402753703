#include "iptv/ChannelListModel.h"

#include "iptv/IPTVText.h"

namespace orvane {

void ChannelListModel::setChannels(Channels channels)
{
    beginResetModel();
    channels_ = std::move(channels);
    endResetModel();
}

std::shared_ptr<IPTVChannel> ChannelListModel::channel(qsizetype row) const
{
    return row >= 0 && row < channels_.size() ? channels_[row] : nullptr;
}

int ChannelListModel::rowOf(const QString& channelId) const
{
    for (qsizetype row = 0; row < channels_.size(); ++row) {
        if (channels_[row]->id == channelId)
            return int(row);
    }
    return -1;
}

int ChannelListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(channels_.size());
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const
{
    const std::shared_ptr<IPTVChannel> found = channel(index.row());
    if (!found || index.column() != 0)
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
