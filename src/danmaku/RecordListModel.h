#pragma once

#include <QAbstractListModel>

namespace orvane {

// A list model over a list of records that is only ever replaced whole, with a `count`
// property for QML. Subclasses keep the list and give its roles.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }

Q_SIGNALS:
    void countChanged();

protected:
    // Replaces `records` with `replacement` as one reset; nothing when both are empty.
    template <typename List>
    void replace(List& records, List replacement)
    {
        if (records.isEmpty() && replacement.isEmpty())
            return;
        beginResetModel();
        records = std::move(replacement);
        endResetModel();
        Q_EMIT countChanged();
    }
    bool isRow(const QModelIndex& index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid);
    }
};

} // namespace orvane
