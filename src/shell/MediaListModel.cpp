/*
 * Presents media records as rows, with a role for each field shown. items_ keeps the records as
 * they were given; order_, when not empty, maps a row to a position in items_, and inRowOrder_
 * caches the rearranged list until either changes. Both setters end in reset(), which updates the
 * rows in place or resets the model, while applyRatings() touches ratings alone.
 */
#include "shell/MediaListModel.h"

#include "server/RatingService.h"
#include "shell/MediaItem.h"

#include <algorithm>
#include <utility>

namespace orvane {

namespace {
// An absent value becomes an invalid QVariant, which QML sees as undefined rather than as an empty
// text or zero.
template <class T>
QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The member pointer picks the picture, so one helper serves four roles. A record without images
// and one lacking just this picture give the same invalid value.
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

// Lengths count too: std::equal with both ends given is false for lists of different size. Order
// matters, and two absent ids are equal.
bool sameIds(const QList<ORVXMediaModel>& a, const QList<ORVXMediaModel>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const ORVXMediaModel& x, const ORVXMediaModel& y) { return x.id == y.id; });
}
} // namespace

const QList<ORVXMediaModel>& MediaListModel::items() const
{
    // Without an order the rows are items_ itself. Otherwise the list is built on the first read:
    // records A, B, C with order 2, 0, 1 give C, A, B. The reference holds only until the next
    // change to the model.
    if (order_.empty())
        return items_;
    if (!inRowOrder_) {
        QList<ORVXMediaModel> rows;
        rows.reserve(items_.size());
        for (qsizetype position : order_)
            rows.append(items_[position]);
        inRowOrder_ = std::move(rows);
    }
    return *inRowOrder_;
}

// The row must be in range; get() and data() check it before they call.
const ORVXMediaModel& MediaListModel::at(qsizetype row) const
{
    return items_[order_.empty() ? row : order_[size_t(row)]];
}

void MediaListModel::setItems(QList<ORVXMediaModel> items)
{
    reset(std::move(items), {});
}

// Each entry of order must be a position in items; the assertion compares lengths only, and only
// in debug builds. The list returned is the previous records as they were given, not in row order.
QList<ORVXMediaModel> MediaListModel::setOrderedItems(QList<ORVXMediaModel> items,
                                                      std::vector<qsizetype> order)
{
    Q_ASSERT(order.size() == size_t(items.size()));
    return reset(std::move(items), std::move(order));
}

QList<ORVXMediaModel> MediaListModel::reset(QList<ORVXMediaModel> items, std::vector<qsizetype> order)
{
    // A reload that brings back the items shown, in the same rows, keeps the rows: a reset
    // would have the views make every delegate again and fetch its pictures anew. The rows
    // whose record changed are announced, in one signal (readers of the whole list read once).
    if (order.empty() && order_.empty() && sameIds(items, items_)) {
        // Swapped before comparing, so a view that reads back during dataChanged finds the new
        // records. If rows 1 and 4 differ, the signal spans 1 to 4, the unchanged rows between
        // them included.
        QList<ORVXMediaModel> old = std::exchange(items_, std::move(items));
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype row = 0; row < items_.size(); ++row) {
            if (sameRecord(old[row], items_[row]))
                continue;
            if (first < 0)
                first = row;
            last = row;
        }
        if (first >= 0)
            Q_EMIT dataChanged(index(int(first)), index(int(last)));
        return old;
    }
    // Worked out before items is moved from. countChanged then waits until the reset has ended, so
    // its readers don't meet a model in mid-reset.
    const bool countChanges = items.size() != items_.size();
    beginResetModel();
    QList<ORVXMediaModel> old = std::exchange(items_, std::move(items));
    order_ = std::move(order);
    inRowOrder_.reset();
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
    return old;
}

void MediaListModel::applyRatings(const ApiDef::RatingList& answer)
{
    // The shorter list decides: 10 rows and 6 ratings change rows 0 to 5. Zero returns early, as
    // there would be no last row to announce.
    const qsizetype changed = std::min(items_.size(), answer.size());
    if (changed == 0)
        return;
    if (order_.empty()) {
        orvane::applyRatings(items_, answer);
    } else {
        // The answer follows the rows, not items_: with order 2, 0, 1 its first entry goes to
        // items_[2].
        for (qsizetype row = 0; row < changed; ++row)
            items_[order_[size_t(row)]].ratings = answer[row];
        // The cached list holds copies with the former ratings.
        inRowOrder_.reset();
    }
    // ItemRole is named as well because its value carries the whole record, ratings included.
    Q_EMIT dataChanged(index(0), index(int(changed - 1)), {RatingsRole, ItemRole});
}

QVariant MediaListModel::get(int row) const
{
    // A row out of range gives a MediaItem whose isValid is false, so QML can test the result
    // without meeting undefined.
    if (row < 0 || row >= items_.size())
        return QVariant::fromValue(MediaItem());
    return QVariant::fromValue(MediaItem(at(row)));
}

int MediaListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant MediaListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ORVXMediaModel& item = at(index.row());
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
        // Without user data this answers false, while the percentage below answers an invalid
        // value.
        return item.userData ? item.userData->isFavorite : false;
    case PlayedPercentageRole:
        return item.userData ? optionalValue(item.userData->playedPercentage) : QVariant();
    case ItemRole:
        return QVariant::fromValue(MediaItem(item));
    default:
        return {};
    }
}

// Delegates use these names, so renaming one breaks them. The id goes out as mediaId because id
// has a meaning of its own in QML.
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

#include "moc_MediaListModel.cpp"
