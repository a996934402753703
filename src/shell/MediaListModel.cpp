#include "shell/MediaListModel.h"

#include "shell/MediaItem.h"

#include <algorithm>

namespace orvane {

namespace {
template <class T>
QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant imageOf(const ORVXMediaModel& item, std::optional<QString> ORVXImageModel::*field)
{
    return item.image ? optionalValue(*item.image.*field) : QVariant();
}

QVariantMap ratingsOf(const ORVXMediaModel& item)
{
    QVariantMap ratings;
    if (item.ratings) {
        for (auto it = item.ratings->cbegin(); it != item.ratings->cend(); ++it)
            ratings.insert(it.key(), double(it.value()));
    }
    return ratings;
}
} // namespace

void MediaListModel::setItems(QList<ORVXMediaModel> items)
{
    const bool countChanges = items.size() != items_.size();
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void MediaListModel::applyRatings(const ApiDef::RatingList& answer)
{
    const qsizetype changed = std::min(items_.size(), answer.size());
    if (changed == 0)
        return;
    orvane::applyRatings(items_, answer);
    Q_EMIT dataChanged(index(0), index(int(changed - 1)), {RatingsRole, ItemRole});
}

QVariant MediaListModel::get(int row) const
{
    if (row < 0 || row >= items_.size())
        return QVariant::fromValue(MediaItem());
    return QVariant::fromValue(MediaItem(items_[row]));
}

int MediaListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant MediaListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ORVXMediaModel& item = items_[index.row()];
    switch (role) {
    case IdRole:
        return optionalValue(item.id);
    case Qt::DisplayRole:
    case TitleRole:
        return optionalValue(item.title);
    case TypeRole:
        return optionalValue(item.type);
    case OverviewRole:
        return optionalValue(item.overview);
    case SeriesNameRole:
        return optionalValue(item.seriesName);
    case SeasonNameRole:
        return optionalValue(item.seasonName);
    case IndexNumberRole:
        return optionalValue(item.indexNumber);
    case ProductionYearRole:
        return optionalValue(item.productionYear);
    case PrimaryImageRole:
        return imageOf(item, &ORVXImageModel::primary);
    case BackdropImageRole:
        return imageOf(item, &ORVXImageModel::backdrop);
    case ThumbImageRole:
        return imageOf(item, &ORVXImageModel::thumb);
    case LogoImageRole:
        return imageOf(item, &ORVXImageModel::logo);
    case CommunityRatingRole:
        return item.communityRating ? QVariant(double(*item.communityRating)) : QVariant();
    case RatingsRole:
        return ratingsOf(item);
    case IsFavoriteRole:
        return item.userData ? item.userData->isFavorite : false;
    case PlayedPercentageRole:
        return item.userData ? optionalValue(item.userData->playedPercentage) : QVariant();
    case ItemRole:
        return QVariant::fromValue(MediaItem(item));
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaListModel::roleNames() const
{
    return {
        {IdRole, "mediaId"},
        {TitleRole, "title"},
        {TypeRole, "type"},
        {OverviewRole, "overview"},
        {SeriesNameRole, "seriesName"},
        {SeasonNameRole, "seasonName"},
        {IndexNumberRole, "indexNumber"},
        {ProductionYearRole, "productionYear"},
        {PrimaryImageRole, "primaryImage"},
        {BackdropImageRole, "backdropImage"},
        {ThumbImageRole, "thumbImage"},
        {LogoImageRole, "logoImage"},
        {CommunityRatingRole, "communityRating"},
        {RatingsRole, "ratings"},
        {IsFavoriteRole, "isFavorite"},
        {PlayedPercentageRole, "playedPercentage"},
        {ItemRole, "item"},
    };
}

} // namespace orvane
