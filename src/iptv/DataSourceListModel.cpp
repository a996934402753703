/*
 * Keeps the sources together with two overlays keyed by source id: the switches that are busy and
 * the flag values that wait to be confirmed. The overlays are apart from the list, so setSources()
 * leaves them standing, and an id without a row can still be set or cleared. One counter serves
 * all rows and is raised before the signal goes out, so a row read in answer to it gets the new
 * revision.
 */
#include "iptv/DataSourceListModel.h"

#include <QLocale>

#include <algorithm>

namespace orvane {

void DataSourceListModel::setSources(Sources sources)
{
    // Same ids in the same order and number; the objects behind them may differ, which is why the
    // list is replaced in either case.
    const bool sameRows = std::equal(sources.begin(), sources.end(), sources_.begin(), sources_.end(),
                                     [](const auto& a, const auto& b) { return a->id == b->id; });
    if (!sameRows) {
        beginResetModel();
        sources_ = std::move(sources);
        ++revision_;
        endResetModel();
        return;
    }
    sources_ = std::move(sources);
    ++revision_;
    // An empty list has no first or last row to name in the signal.
    if (!sources_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(sources_.size()) - 1));
}

std::shared_ptr<IPTVDataSource> DataSourceListModel::source(qsizetype row) const
{
    return row >= 0 && row < sources_.size() ? sources_[row] : nullptr;
}

int DataSourceListModel::rowOf(const QString& sourceId) const
{
    for (qsizetype row = 0; row < sources_.size(); ++row) {
        if (sources_[row]->id == sourceId)
            return int(row);
    }
    return -1;
}

void DataSourceListModel::sourceChanged(const IPTVDataSource& source)
{
    rowChanged(rowOf(source.id));
}

void DataSourceListModel::setToggling(const QString& sourceId, bool toggling)
{
    if (toggling == toggling_.contains(sourceId))
        return;
    if (toggling)
        toggling_.insert(sourceId);
    else
        toggling_.remove(sourceId);
    rowChanged(rowOf(sourceId));
}

void DataSourceListModel::setPendingEnabled(const QString& sourceId, std::optional<bool> enabled)
{
    // Setting a value signals each time; clearing one signals only if a value was waiting.
    if (enabled)
        pendingEnabled_.insert(sourceId, *enabled);
    else if (!pendingEnabled_.remove(sourceId))
        return;
    rowChanged(rowOf(sourceId));
}

void DataSourceListModel::rowChanged(int row)
{
    // rowOf() gives -1 for a source that is not listed, and there is no row to redraw.
    if (row < 0)
        return;
    ++revision_;
    Q_EMIT dataChanged(index(row), index(row));
}

QString DataSourceListModel::dateText(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

int DataSourceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sources_.size());
}

QVariant DataSourceListModel::data(const QModelIndex& index, int role) const
{
    // source() gives null for a row out of range, which covers the row -1 of an invalid index.
    const std::shared_ptr<IPTVDataSource> found = source(index.row());
    if (!found || index.column() != 0)
        return {};
    switch (role) {
    case SourceIdRole:
        return found->id;
    case Qt::DisplayRole:
    case NameRole:
        return found->name;
    case UrlRole:
        return found->url;
    case ChannelCountRole:
        return qint64(found->channelCount());
    case IsEnabledRole:
        // A waiting value wins over the stored one: stored false with true waiting shows the
        // switch on.
        return pendingEnabled_.value(found->id, found->isEnabled);
    case CreatedTextRole:
        return dateText(found->createdAt);
    case UpdatedTextRole:
        return dateText(found->updatedAt);
    case IsTogglingRole:
        return toggling_.contains(found->id);
    case RevisionRole:
        return revision_;
    default:
        return {};
    }
}

QHash<int, QByteArray> DataSourceListModel::roleNames() const
{
    return {{SourceIdRole, "sourceId"},
            {NameRole, "name"},
            {UrlRole, "url"},
            {ChannelCountRole, "channelCount"},
            {IsEnabledRole, "isEnabled"},
            {CreatedTextRole, "createdText"},
            {UpdatedTextRole, "updatedText"},
            {IsTogglingRole, "isToggling"},
            {RevisionRole, "revision"}};
}

} // namespace orvane
