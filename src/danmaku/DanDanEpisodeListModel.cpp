/*
 * Presents the episodes of one anime to QML, one row each. setEpisodes() swaps the whole list
 * through the base class, and data() reads the record at the asked row, either field by field or
 * as one map.
 */
#include "danmaku/DanDanEpisodeListModel.h"

#include "danmaku/DanDanVariant.h"

namespace orvane {

void DanDanEpisodeListModel::setEpisodes(QList<DanDanEpisode> episodes)
{
    replace(episodes_, std::move(episodes));
}

QVariant DanDanEpisodeListModel::data(const QModelIndex& index, int role) const
{
    // Must come before at(), which requires an index inside the list.
    if (!isRow(index))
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
    // The names replace the default ones, so the text of Qt::DisplayRole reaches QML as
    // "episodeTitle".
    return {{EpisodeIdRole, "episodeId"}, {EpisodeTitleRole, "episodeTitle"}, {EpisodeRole, "episode"}};
}

} // namespace orvane

#include "moc_DanDanEpisodeListModel.cpp"
