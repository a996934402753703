#pragma once

#include "model/ORVXMediaModel.h"
#include "server/RatingService.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A media list as QML views read it: one role per field the cards show, and the whole
// record as a MediaItem. The list is replaced as a whole; ratings change rows in place.
class MediaListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Media lists belong to the page data")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        TypeRole,
        OverviewRole,
        SeriesNameRole,
        SeasonNameRole,
        IndexNumberRole,
        ProductionYearRole,
        PrimaryImageRole,
        BackdropImageRole,
        ThumbImageRole,
        LogoImageRole,
        CommunityRatingRole,
        RatingsRole,
        IsFavoriteRole,
        PlayedPercentageRole,
        ItemRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<ORVXMediaModel>& items() const { return items_; }
    void setItems(QList<ORVXMediaModel> items);
    // Gives the i-th item the i-th table as its ratings; items beyond the answer keep
    // theirs. Only the rows that got a table are announced.
    void applyRatings(const ApiDef::RatingList& answer);

    int count() const { return int(items_.size()); }
    // The record at the row as a MediaItem; an invalid one outside the list.
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<ORVXMediaModel> items_;
};

} // namespace orvane
