#pragma once

#include "danmaku/DanDanEpisode.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

// The episodes of the anime the search sheet opened, in the service's order. An absent title
// reads as undefined.
class DanDanEpisodeListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        EpisodeIdRole = Qt::UserRole + 1,
        EpisodeTitleRole,
        EpisodeRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(episodes_.size()); }
    const QList<DanDanEpisode>& episodes() const { return episodes_; }
    void setEpisodes(QList<DanDanEpisode> episodes);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<DanDanEpisode> episodes_;
};

} // namespace orvane
