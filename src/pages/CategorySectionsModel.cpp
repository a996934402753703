/*
 * Turns the home data's albums and media lists into list-model rows and keeps them in step with
 * the source. A new source and both of its change signals lead to update(), which builds the
 * complete wanted list and then edits rows_ position by position. Each row carries a
 * MediaListModel made by makeRow() and given up by releaseRow(), so every insertion and removal of
 * a row has to go through that pair.
 */
#include "pages/CategorySectionsModel.h"

#include "shell/HomePageData.h"
#include "shell/MediaListModel.h"

#include <algorithm>

namespace orvane {

CategorySectionsModel::CategorySectionsModel(QObject* parent)
    : QAbstractListModel(parent)
{}

CategorySectionsModel::~CategorySectionsModel() = default;

void CategorySectionsModel::setSource(HomePageData* source)
{
    if (source == source_)
        return;
    // The former source must be cut off first, or its signals would go on triggering update() for
    // data no longer shown.
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = source;
    if (source_) {
        connections_.append(
            connect(source_, &HomePageData::albumsChanged, this, &CategorySectionsModel::update));
        connections_.append(
            connect(source_, &HomePageData::albumMediasChanged, this, &CategorySectionsModel::update));
    }
    // Runs for a null source too, which empties the rows. It comes before sourceChanged, so
    // handlers of that signal already see the new rows.
    update();
    Q_EMIT sourceChanged();
}

void CategorySectionsModel::update()
{
    const QList<CategorySection> next =
        source_ ? CategorySection::rowsOf(source_->albums(), source_->albumMedias())
                : QList<CategorySection>();
    const int before = count();
    const int kept = int(std::min<qsizetype>(rows_.size(), next.size()));

    // Position is a row's identity: a row that changed is removed and inserted anew, so its
    // view builds it again while its neighbours stay as they are.
    for (int i = 0; i < kept; ++i) {
        // Going from A B C to A X C D, only index 1 is removed and inserted here and D is appended
        // below; A and C keep their item models.
        if (rows_[i].section == next[i])
            continue;
        beginRemoveRows({}, i, i);
        releaseRow(rows_[i]);
        rows_.removeAt(i);
        endRemoveRows();
        beginInsertRows({}, i, i);
        rows_.insert(i, makeRow(next[i]));
        endInsertRows();
    }
    // Every shared position now equals `next`, so only the tail is left to add or drop.
    if (next.size() > rows_.size()) {
        beginInsertRows({}, int(rows_.size()), int(next.size() - 1));
        for (qsizetype i = rows_.size(); i < next.size(); ++i)
            rows_.append(makeRow(next[i]));
        endInsertRows();
    } else if (next.size() < rows_.size()) {
        beginRemoveRows({}, int(next.size()), int(rows_.size() - 1));
        while (rows_.size() > next.size()) {
            releaseRow(rows_.last());
            rows_.removeLast();
        }
        endRemoveRows();
    }
    // Replacing a row lowers the count only for a moment, so the signal depends on the net
    // difference.
    if (count() != before)
        Q_EMIT countChanged();
}

CategorySectionsModel::Row CategorySectionsModel::makeRow(CategorySection section)
{
    // Parented to this model, so rows still present at destruction free their item models without
    // releaseRow().
    auto* items = new MediaListModel(this);
    items->setItems(section.items);
    return Row{std::move(section), items};
}

void CategorySectionsModel::releaseRow(Row& row)
{
    // The removed delegate may still hold the model until the view lets it go.
    row.items->deleteLater();
    row.items = nullptr;
}

int CategorySectionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CategorySectionsModel::data(const QModelIndex& index, int role) const
{
    // Also rejects a row past the end or an index of another model, which keeps the unchecked
    // rows_ access below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.section.title;
    case IconRole:
        return row.section.icon;
    case AlbumRole:
        return QVariant::fromValue(row.section.album);
    case AlbumIdRole:
        return row.section.album.id.value_or(QString());
    case ItemsRole:
        return QVariant::fromValue(row.items);
    default:
        return {};
    }
}

QHash<int, QByteArray> CategorySectionsModel::roleNames() const
{
    return {{TitleRole, "title"},
            {IconRole, "icon"},
            {AlbumRole, "album"},
            {AlbumIdRole, "albumId"},
            {ItemsRole, "items"}};
}

} // namespace orvane

#include "moc_CategorySectionsModel.cpp"
