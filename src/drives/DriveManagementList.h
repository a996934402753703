#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

class Drive;
class DriveManager;

// What the drive management page shows and does: a row per stored drive with its kind and
// a mark on the current one, a new remark for a drive, and a drive deleted after the viewer
// confirmed. The rows are the page's copy of the list, read when it is made and again after
// each save and delete. GUI thread only.
class DriveManagementList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The edit alert is shown while a drive is being edited; its field starts with the remark.
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(QString editingRemark MEMBER editingRemark_ NOTIFY editingChanged)
    Q_PROPERTY(bool showingDeleteAlert READ showingDeleteAlert NOTIFY deleteChanged)
    // The remark of the drive the delete question is about, "" when there is none.
    Q_PROPERTY(QString deleteRemark READ deleteRemark NOTIFY deleteChanged)
    Q_PROPERTY(bool hasDriveToDelete READ hasDriveToDelete NOTIFY deleteChanged)

public:
    enum Role
    {
        RemarkRole = Qt::UserRole + 1,
        KindLabelRole,
        SymbolRole,
        ColorRole,
        IsCurrentDriveRole,
    };

    // The kind of a record, by its class.
    struct Kind
    {
        QString symbol;
        QString color; // a named colour of the system palette
        QString label; // shown verbatim; "未知类型" goes through the string table
    };
    static Kind kindOf(const Drive& drive);

    explicit DriveManagementList(QObject* parent = nullptr);
    // Over another list than the shared one; it must outlive the model.
    explicit DriveManagementList(DriveManager& drives, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(rows_.size()); }

    bool editing() const { return editingDrive_ != nullptr; }
    bool showingDeleteAlert() const { return showingDeleteAlert_; }
    bool hasDriveToDelete() const { return driveToDelete_ != nullptr; }
    QString deleteRemark() const;

    // The row's pencil: the edit alert opens with its remark.
    Q_INVOKABLE void edit(int row);
    Q_INVOKABLE void cancelEdit();
    // Stores `editingRemark` as it stands (untrimmed, "" allowed).
    Q_INVOKABLE void saveEdit();
    // The row's bin: the delete question opens.
    Q_INVOKABLE void askToDelete(int row);
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();

Q_SIGNALS:
    void countChanged();
    void editingChanged();
    void deleteChanged();

private:
    void reload();
    std::shared_ptr<Drive> at(int row) const;

    DriveManager& drives_;
    QList<std::shared_ptr<Drive>> rows_;
    std::shared_ptr<Drive> editingDrive_;
    QString editingRemark_;
    std::shared_ptr<Drive> driveToDelete_;
    bool showingDeleteAlert_ = false;
};

} // namespace orvane
