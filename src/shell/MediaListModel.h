#pragma once

#include "model/ORVXMediaModel.h"
#include "server/RatingList.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace orvane {

// A media list as QML views read it: one role per field the cards show, and the whole
// record as a MediaItem. The list is replaced as a whole (the same items again in the same
// rows announce only the rows whose record changed); ratings change rows in place.
//
// The rows may read the list through an order of its positions, so that a page showing one
// loaded list in several orders shares it instead of copying ten thousand records for each.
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

    // The records in row order. Of an ordered list, made when first asked for.
    const QList<ORVXMediaModel>& items() const;
    // The record at the row, which must be one of the model's.
    const ORVXMediaModel& at(qsizetype row) const;
    void setItems(QList<ORVXMediaModel> items);
    // Row i shows items[order[i]]; `order` holds every position of `items` once. Hands back
    // the list it held, so that the caller chooses where a large one is freed.
    [[nodiscard]] QList<ORVXMediaModel> setOrderedItems(QList<ORVXMediaModel> items,
                                                        std::vector<qsizetype> order);
    // Gives the item of the i-th row the i-th table as its ratings; rows beyond the answer
    // keep theirs. Only the rows that got a table are announced.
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
    // Replaces the list and the order under one reset, or row by row when the rows keep their
    // items; returns the old list.
    QList<ORVXMediaModel> reset(QList<ORVXMediaModel> items, std::vector<qsizetype> order);

    QList<ORVXMediaModel> items_;
    // Empty: the rows are the list's order.
    std::vector<qsizetype> order_;
    mutable std::optional<QList<ORVXMediaModel>> inRowOrder_;
};

} // namespace orvane
