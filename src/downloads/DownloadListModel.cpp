/*
 * Keeps a list of tasks in step with successive snapshots and serves it to QML by role.
 * setDownloads() merges a snapshot into the rows with fine-grained model signals, while
 * setOperating() keeps a separate set of busy gids that data() consults. The mark lives outside
 * the task record, so replacing a record leaves it in place.
 */
#include "downloads/DownloadListModel.h"

#include "core/platform/FormatFixed.h"

namespace orvane {

DownloadListModel::DownloadListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

int DownloadListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Aria2Download& download = rows_.at(index.row());
    switch (role) {
    case GidRole:
        return download.gid;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return download.displayName();
    case StatusRole:
        return rawText(download.downloadStatus());
    case StatusTextRole:
        return displayText(download.downloadStatus());
    case SizeTextRole:
        return download.sizeText();
    case ProgressRole:
        return download.progress();
    case ProgressTextRole:
        return formatFixed(download.progress(), 1) + QLatin1Char('%');
    case SpeedTextRole:
        return download.speedText();
    case OperatingRole:
        return operating_.contains(download.gid);
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadListModel::roleNames() const
{
    return {
        {GidRole, "gid"},
        {DisplayNameRole, "displayName"},
        {StatusRole, "status"},
        {StatusTextRole, "statusText"},
        {SizeTextRole, "sizeText"},
        {ProgressRole, "progress"},
        {ProgressTextRole, "progressText"},
        {SpeedTextRole, "speedText"},
        {OperatingRole, "isOperating"},
    };
}

// Returns -1 when no row has the gid.
int DownloadListModel::rowOf(const QString& gid) const
{
    for (int row = 0; row < rows_.size(); ++row)
        if (rows_[row].gid == gid)
            return row;
    return -1;
}

// Merges in two passes. With rows A B C D and a new list C A E, D and then B are removed, leaving
// A C; C moves up to row 0, A already matches at row 1, and E is inserted at row 2.
void DownloadListModel::setDownloads(const QList<Aria2Download>& downloads)
{
    const int before = count();

    // Gone tasks first, from the end so the rows ahead keep their numbers.
    QSet<QString> wanted;
    for (const Aria2Download& download : downloads)
        wanted.insert(download.gid);
    for (int row = int(rows_.size()) - 1; row >= 0; --row) {
        if (wanted.contains(rows_[row].gid))
            continue;
        beginRemoveRows({}, row, row);
        rows_.removeAt(row);
        endRemoveRows();
    }

    // Then each place in the new order: the same task is updated, a task further down moves
    // up, a new one is inserted. A gid the daemon lists twice is shown once, where it came
    // first.
    int row = 0;
    // Rows before the current one are final. Every row left by the first pass is wanted and gets
    // placed, so nothing is left over at the end.
    QSet<QString> placed;
    for (const Aria2Download& download : downloads) {
        if (placed.contains(download.gid))
            continue;
        placed.insert(download.gid);
        if (row < rows_.size() && rows_[row].gid == download.gid) {
            // An unchanged task emits nothing, so its delegate is not refreshed.
            if (!(rows_[row] == download)) {
                rows_[row] = download;
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            int found = -1;
            for (int later = row + 1; later < rows_.size(); ++later)
                if (rows_[later].gid == download.gid) {
                    found = later;
                    break;
                }
            if (found >= 0) {
                // The destination is the row to insert before, counted before the move. Since
                // found is greater than row, that is row itself, the same index QList::move()
                // takes.
                beginMoveRows({}, found, found, {}, row);
                rows_.move(found, row);
                endMoveRows();
                if (!(rows_[row] == download)) {
                    rows_[row] = download;
                    Q_EMIT dataChanged(index(row), index(row));
                }
            } else {
                beginInsertRows({}, row, row);
                rows_.insert(row, download);
                endInsertRows();
            }
        }
        ++row;
    }

    // Marks of tasks that are gone are dropped, or a gid listed again later would show as busy.
    for (auto it = operating_.begin(); it != operating_.end();)
        it = wanted.contains(*it) ? std::next(it) : operating_.erase(it);
    // Compared once at the end: a merge that removes one task and adds another leaves the count
    // alone and stays silent.
    if (count() != before)
        Q_EMIT countChanged();
}

void DownloadListModel::setOperating(const QString& gid, bool operating)
{
    if (operating == operating_.contains(gid))
        return;
    if (operating)
        operating_.insert(gid);
    else
        operating_.remove(gid);
    // The mark is kept even without a row; a row inserted for that gid by the next list shows it
    // at once.
    const int row = rowOf(gid);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {OperatingRole});
}

} // namespace orvane
