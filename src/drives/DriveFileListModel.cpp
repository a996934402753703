/*
 * Answers a view from one held listing: a row number indexes the list directly, and a role's value
 * is read or formatted at the moment it is asked for. A new listing replaces the old through a
 * model reset, so a row number taken before it tells nothing about the rows after it.
 */
#include "drives/DriveFileListModel.h"

#include "settings/OtherSettings.h"

namespace orvane {

int DriveFileListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(files_.size());
}

QVariant DriveFileListModel::data(const QModelIndex& index, int role) const
{
    // A valid index never has a negative row, so only the upper end is tested.
    if (!index.isValid() || index.row() >= files_.size())
        return {};
    const ORVXFile& file = files_.at(index.row());
    switch (role) {
    case NameRole:
        return file.name;
    case SizeTextRole:
        return sizeText(file);
    case SymbolRole:
        return symbol(file.type);
    case KindRole:
        return rawValue(file.type);
    case PathRole:
        return file.path;
    default:
        return {};
    }
}

QHash<int, QByteArray> DriveFileListModel::roleNames() const
{
    return {{NameRole, "name"},
            {SizeTextRole, "sizeText"},
            {KindRole, "kind"},
            {PathRole, "path"},
            {SymbolRole, "symbol"}};
}

QString DriveFileListModel::sizeText(const ORVXFile& file)
{
    if (file.type != ORVXFileType::File || file.size <= 0)
        return {};
    return formatFileSize(file.size);
}

QString DriveFileListModel::symbol(ORVXFileType type)
{
    switch (type) {
    case ORVXFileType::Directory:
        return QStringLiteral("folder.fill");
    case ORVXFileType::Link:
        return QStringLiteral("arrow.up");
    case ORVXFileType::File:
        return QStringLiteral("film.fill");
    case ORVXFileType::Unknown:
        return QStringLiteral("questionmark.circle");
    }
    return {};
}

int DriveFileListModel::rowOfPath(const QString& path) const
{
    // A linear search in listing order; of two entries with the same path the first wins.
    for (qsizetype row = 0; row < files_.size(); ++row) {
        if (files_.at(row).path == path)
            return int(row);
    }
    return -1;
}

void DriveFileListModel::setFiles(QList<ORVXFile> files)
{
    beginResetModel();
    files_ = std::move(files);
    endResetModel();
}

} // namespace orvane
