#pragma once

#include "drives/ORVXFile.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

// The rows of the drive browser: one per entry of a listing, in the drive's order. A row
// is built only when the list shows it, so a folder of tens of thousands of entries costs
// one copy of the listing.
class DriveFileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        SizeTextRole,
        KindRole,
        PathRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ORVXFile>& files() const { return files_; }
    // Replaces every row.
    void setFiles(QList<ORVXFile> files);
    // The row of the entry at `path`, or -1.
    Q_INVOKABLE int rowOfPath(const QString& path) const;

private:
    QList<ORVXFile> files_;
};

} // namespace orvane
