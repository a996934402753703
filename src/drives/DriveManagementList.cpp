/*
 * Shows the drive manager's records as rows and carries out the page's edits and deletions on
 * them. Both run in two steps: a row is first turned into a held record, then saving or confirming
 * acts on that record and cancelling drops it. The rows share their records with the manager, but
 * which records there are is only read again by reload().
 */
#include "drives/DriveManagementList.h"

#include "drives/DriveManager.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/OneDrive.h"
#include "drives/WebDAV.h"

namespace orvane {

DriveManagementList::Kind DriveManagementList::kindOf(const Drive& drive)
{
    if (dynamic_cast<const OneDrive*>(&drive))
        return {QStringLiteral("icloud"), QStringLiteral("blue"), QStringLiteral("OneDrive")};
    if (dynamic_cast<const WebDAV*>(&drive))
        return {QStringLiteral("externaldrive"), QStringLiteral("green"), QStringLiteral("WebDAV")};
    if (dynamic_cast<const ORVXAlistDrive*>(&drive))
        return {QStringLiteral("server.rack"), QStringLiteral("orange"), QStringLiteral("Alist")};
    // A record of none of the three classes still gets a row, with this fallback.
    return {QStringLiteral("folder"), QStringLiteral("gray"), QStringLiteral("未知类型")};
}

DriveManagementList::DriveManagementList(QObject* parent)
    : DriveManagementList(DriveManager::shared(), parent)
{}

DriveManagementList::DriveManagementList(DriveManager& drives, QObject* parent)
    : QAbstractListModel(parent)
    , drives_(drives)
    , rows_(drives.drives())
{}

int DriveManagementList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant DriveManagementList::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which at() gives null, so looking the row up before the
    // validity test does no harm.
    const std::shared_ptr<Drive> drive = at(index.row());
    if (!index.isValid() || !drive)
        return {};
    switch (role) {
    case RemarkRole:
        return drive->remark;
    case KindLabelRole:
        return kindOf(*drive).label;
    case SymbolRole:
        return kindOf(*drive).symbol;
    case ColorRole:
        return kindOf(*drive).color;
    case IsCurrentDriveRole:
        // The very record the list holds as current: a copy with equal fields is not it.
        return drive == drives_.drive();
    default:
        return {};
    }
}

QHash<int, QByteArray> DriveManagementList::roleNames() const
{
    return {{RemarkRole, "remark"},
            {KindLabelRole, "kindLabel"},
            {SymbolRole, "symbol"},
            {ColorRole, "kindColor"},
            {IsCurrentDriveRole, "isCurrentDrive"}};
}

std::shared_ptr<Drive> DriveManagementList::at(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_.at(row) : nullptr;
}

QString DriveManagementList::deleteRemark() const
{
    return driveToDelete_ ? driveToDelete_->remark : QString();
}

void DriveManagementList::reload()
{
    // Taken before the rows are replaced, so that an edit, which keeps the number of rows, resets
    // the model without announcing a new count.
    const int before = count();
    beginResetModel();
    rows_ = drives_.drives();
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

void DriveManagementList::edit(int row)
{
    const std::shared_ptr<Drive> drive = at(row);
    if (!drive)
        return;
    // The record is held, not its row number, so the edit still means the same drive if the rows
    // are reloaded meanwhile.
    editingDrive_ = drive;
    editingRemark_ = drive->remark;
    Q_EMIT editingChanged();
}

void DriveManagementList::cancelEdit()
{
    editingDrive_.reset();
    editingRemark_.clear();
    Q_EMIT editingChanged();
}

void DriveManagementList::saveEdit()
{
    if (!editingDrive_)
        return;
    // setRemark() takes both members by reference, so they are cleared only afterwards, by
    // cancelEdit(). That also closes the alert.
    drives_.setRemark(editingDrive_, editingRemark_);
    reload();
    cancelEdit();
}

void DriveManagementList::askToDelete(int row)
{
    const std::shared_ptr<Drive> drive = at(row);
    if (!drive)
        return;
    driveToDelete_ = drive;
    showingDeleteAlert_ = true;
    Q_EMIT deleteChanged();
}

void DriveManagementList::cancelDelete()
{
    driveToDelete_.reset();
    showingDeleteAlert_ = false;
    Q_EMIT deleteChanged();
}

void DriveManagementList::confirmDelete()
{
    // The question closes even when no drive is pending. The record is let go only after remove(),
    // which takes it by reference, and deleteChanged is emitted once, with the flag and the record
    // both settled.
    showingDeleteAlert_ = false;
    if (driveToDelete_) {
        drives_.remove(driveToDelete_);
        reload();
    }
    driveToDelete_.reset();
    Q_EMIT deleteChanged();
}

} // namespace orvane
