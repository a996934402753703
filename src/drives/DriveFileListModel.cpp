#include "drives/DriveFileListModel.h"

#include "settings/OtherSettings.h"

namespace orvane {

int DriveFileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(files_.size());
}

QVariant DriveFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= files_.size())
        return {};
    const ORVXFile& file = files_.at(index.row());
    switch (role) {
    case NameRole:
        return file.name;
    case SizeTextRole:
        return formatFileSize(file.size);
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
    return {{NameRole, "name"}, {SizeTextRole, "sizeText"}, {KindRole, "kind"}, {PathRole, "path"}};
}

int DriveFileListModel::rowOfPath(const QString& path) const
{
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
