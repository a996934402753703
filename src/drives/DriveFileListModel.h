#pragma once

#include "drives/ORVXFile.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

// The rows of the drive browser: one per entry of a listing, in the drive's order. A row
// is built only when the list shows it, so a folder of tens of thousands of entries costs
// one copy of the listing. A row tells its kind by a symbol; only a file whose size the
// drive gave shows one.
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
        SymbolRole,
    };

    // The size text of an entry: a file's size when the drive gave one (above 0, which is
    // what an entry holds when the drive gave none), "" for everything else.
    static QString sizeText(const ORVXFile& file);
    // The symbol of an entry's kind.
    static QString symbol(ORVXFileType type);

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
