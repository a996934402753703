#include "danmaku/DanDanEpisodeListModel.h"

#include "danmaku/DanDanVariant.h"

namespace orvane {

void DanDanEpisodeListModel::setEpisodes(QList<DanDanEpisode> episodes)
{
    if (episodes.isEmpty() && episodes_.isEmpty())
        return;
    beginResetModel();
    episodes_ = std::move(episodes);
    endResetModel();
    Q_EMIT countChanged();
}

int DanDanEpisodeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DanDanEpisodeListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DanDanEpisode& episode = episodes_.at(index.row());
    switch (role) {
    case EpisodeIdRole:
        return episode.episodeId;
    case Qt::DisplayRole:
    case EpisodeTitleRole:
        return episode.episodeTitle ? QVariant(*episode.episodeTitle) : QVariant();
    case EpisodeRole:
        return toVariantMap(episode);
    default:
        return {};
    }
}

QHash<int, QByteArray> DanDanEpisodeListModel::roleNames() const
{
    return {{EpisodeIdRole, "episodeId"}, {EpisodeTitleRole, "episodeTitle"}, {EpisodeRole, "episode"}};
}

} // namespace orvane

#include "moc_DanDanEpisodeListModel.cpp"
