#pragma once

#include "danmaku/DanDanEpisode.h"
#include "danmaku/RecordListModel.h"

#include <QList>

namespace orvane {

// The episodes of the anime the search sheet opened, in the service's order. An absent title
// reads as undefined.
class DanDanEpisodeListModel : public RecordListModel
{
    Q_OBJECT

public:
    enum Role
    {
        EpisodeIdRole = Qt::UserRole + 1,
        EpisodeTitleRole,
        EpisodeRole,
    };

    using RecordListModel::RecordListModel;

    int count() const override { return int(episodes_.size()); }
    const QList<DanDanEpisode>& episodes() const { return episodes_; }
    void setEpisodes(QList<DanDanEpisode> episodes);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DanDanEpisode> episodes_;
};

} // namespace orvane
