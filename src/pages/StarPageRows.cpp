/*
 * Cuts the three favourites lists into rows that store only a grid number, a start and a count,
 * never the items. data() and locate() read the items from the lists through gridList() at the
 * time of the call, so the slices have to be cut again when a list changes; the list signals and
 * setWidth() lead to rebuild() for that. The row order is the order of the StarGrid values, which
 * also index starGridKinds.
 */
#include "pages/StarPageRows.h"

#include "shell/MediaItem.h"
#include "shell/MediaListModel.h"
#include "shell/StarPageData.h"

#include <QVariantList>

#include <array>
#include <cmath>

namespace orvane {

namespace {

enum StarGrid
{
    starMovies,
    starSeries,
    starEpisodes,
    starGridCount,
};

const std::array<QString, starGridCount> starGridKinds{QStringLiteral("movie"), QStringLiteral("series"),
                                                       QStringLiteral("episode")};

} // namespace

StarPageRows::StarPageRows(QObject* parent)
    : QAbstractListModel(parent)
{}

int StarPageRows::columnCount(qreal width, qreal minimum, qreal spacing)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative widths.
    // An infinite width must not reach the conversion to int below.
    if (!(width > 0) || !std::isfinite(width))
        return 1;
    // n columns take n minimums and n - 1 spacings, so one spacing is added to the width before
    // dividing. A width of 1000 with 220 and 16 gives 1016 / 236 = 4.3, so 4 columns.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

void StarPageRows::setPageData(StarPageData* data)
{
    if (data == data_)
        return;
    // Without this the former data would go on triggering rebuilds here.
    if (data_)
        disconnect(data_, nullptr, this, nullptr);
    data_ = data;
    if (data_) {
        connect(data_, &StarPageData::movieItemsChanged, this, &StarPageRows::rebuild);
        connect(data_, &StarPageData::seriesItemsChanged, this, &StarPageRows::rebuild);
        connect(data_, &StarPageData::episodeItemsChanged, this, &StarPageRows::rebuild);
        // The QPointer already reads null when destroyed() is emitted, so this rebuild leaves the
        // model without rows.
        connect(data_, &QObject::destroyed, this, &StarPageRows::rebuild);
    }
    rebuild();
    Q_EMIT pageDataChanged();
}

void StarPageRows::setWidth(qreal width)
{
    if (width == width_)
        return;
    // The column counts are computed from width_, so the old ones must be taken before it is
    // assigned.
    const int posters = posterColumns();
    const int episodes = episodeColumns();
    width_ = width;
    Q_EMIT widthChanged();
    // A resize from 1000 to 1010 keeps 4 poster and 3 episode columns, so the rows stay and the
    // view is not reset.
    if (posters == posterColumns() && episodes == episodeColumns())
        return;
    rebuild();
    Q_EMIT columnsChanged();
}

const MediaListModel* StarPageRows::gridList(int grid) const
{
    if (!data_)
        return nullptr;
    switch (grid) {
    case starMovies:
        return data_->movieModel();
    case starSeries:
        return data_->seriesModel();
    default:
        return data_->episodeModel();
    }
}

void StarPageRows::rebuild()
{
    beginResetModel();
    rows_.clear();
    for (int grid = 0; grid < starGridCount; ++grid) {
        const MediaListModel* list = gridList(grid);
        if (!list)
            continue;
        const qsizetype columns = grid == starEpisodes ? episodeColumns() : posterColumns();
        // Ten items in 4 columns give slices of 4, 4 and 2. An empty list gives no row at all.
        for (qsizetype first = 0; first < list->count(); first += columns)
            rows_.push_back(Row{grid, first, std::min(columns, list->count() - first)});
    }
    endResetModel();
}

QVariantMap StarPageRows::locate(const QString& id) const
{
    if (id.isEmpty())
        return {};
    for (size_t row = 0; row < rows_.size(); ++row) {
        const Row& cut = rows_[row];
        const MediaListModel* list = gridList(cut.grid);
        if (!list)
            return {};
        const QList<ORVXMediaModel>& items = list->items();
        for (qsizetype column = 0; column < cut.count; ++column) {
            if (items[cut.first + column].id == id)
                return {{QStringLiteral("row"), int(row)}, {QStringLiteral("column"), int(column)}};
        }
    }
    return {};
}

int StarPageRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant StarPageRows::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& cut = rows_[size_t(index.row())];
    const MediaListModel* list = gridList(cut.grid);
    if (!list)
        return {};
    switch (role) {
    case KindRole:
        return starGridKinds[size_t(cut.grid)];
    case ItemsRole: {
        const QList<ORVXMediaModel>& items = list->items();
        QVariantList cards;
        cards.reserve(cut.count);
        for (qsizetype column = 0; column < cut.count; ++column)
            cards.append(QVariant::fromValue(MediaItem(items[cut.first + column])));
        return cards;
    }
    case SectionStartRole:
        return cut.first == 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> StarPageRows::roleNames() const
{
    return {{KindRole, "kind"}, {ItemsRole, "items"}, {SectionStartRole, "sectionStart"}};
}

} // namespace orvane

#include "moc_StarPageRows.cpp"
