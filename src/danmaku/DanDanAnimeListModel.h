#pragma once

#include "danmaku/DanDanAnime.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

// The anime an episode search found, in the service's order, as the search sheet lists them.
// Absent texts read as undefined; `episodeCount` is -1 for an anime without an episode list.
class DanDanAnimeListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        AnimeIdRole = Qt::UserRole + 1,
        AnimeTitleRole,
        TypeDescriptionRole,
        EpisodeCountRole,
        AnimeRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(animes_.size()); }
    const QList<DanDanAnime>& animes() const { return animes_; }
    void setAnimes(QList<DanDanAnime> animes);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<DanDanAnime> animes_;
};

} // namespace orvane
