#pragma once

#include "danmaku/DanDanAnime.h"
#include "danmaku/RecordListModel.h"

#include <QList>

namespace orvane {

// The anime an episode search found, in the service's order, as the search sheet lists them.
// Absent texts read as undefined; `episodeCount` is -1 for an anime without an episode list.
class DanDanAnimeListModel : public RecordListModel
{
    Q_OBJECT

public:
    enum Role
    {
        AnimeIdRole = Qt::UserRole + 1,
        AnimeTitleRole,
        TypeDescriptionRole,
        EpisodeCountRole,
        AnimeRole,
    };

    using RecordListModel::RecordListModel;

    int count() const override { return int(animes_.size()); }
    const QList<DanDanAnime>& animes() const { return animes_; }
    void setAnimes(QList<DanDanAnime> animes);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DanDanAnime> animes_;
};

} // namespace orvane
