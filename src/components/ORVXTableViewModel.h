#pragma once

#include "components/ORVXIndexPath.h"
#include "components/ORVXListMoveModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSizeF>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

// Drives a single-column table with closures: one row per element of `items`, giving the
// row's model ("itemModel") and whether it shows as selected ("isSelected"). Selecting and
// deselecting rows, editing and moving are asked for by the view; the model never
// reorders `items` itself. GUI thread only.
class ORVXTableViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enableEdit MEMBER enableEdit)
    Q_PROPERTY(bool shouldHighLight MEMBER shouldHighLight)
    // Whether the view lets several rows be selected at once.
    Q_PROPERTY(bool allowsMultipleSelection MEMBER allowsMultipleSelection)

public:
    enum Role
    {
        ItemModelRole = Qt::UserRole + 1,
        IsSelectedRole,
    };
    // The height that lets each row size itself.
    static constexpr qreal automaticDimension = -1;

    explicit ORVXTableViewModel(QObject* parent = nullptr);

    QVariantList items;
    QSizeF cellSize;
    std::function<void(const QVariant& model)> onSelectItem;
    std::function<void(const QVariant& model)> onDeselectItem;
    std::function<bool(const QVariant& model)> isSelectedItem;
    std::function<bool(const QVariant& model)> isMoveableItem;
    std::function<bool(const QVariant& model)> canEditItem;
    // Held for the owner; the model never calls them.
    std::function<void(const QVariant& model)> onDeleteItem;
    std::function<void(const QVariant& model)> onModifyItem;
    std::function<void(const ORVXListMoveModel& move)> onMoveItem;
    std::function<QSizeF(ORVXIndexPath)> cellSizeBlock;
    bool enableEdit = false;
    bool shouldHighLight = true;
    bool allowsMultipleSelection = false;

    // Reads the items again and forgets the selection shown, as a table's reload does.
    Q_INVOKABLE void reloadData();

    Q_INVOKABLE qreal headerHeight(int section) const;
    // `estimatedRowHeight` is the view's estimate, 0 when it has none.
    Q_INVOKABLE qreal rowHeight(int section, int row, qreal estimatedRowHeight = 0) const;
    Q_INVOKABLE QVariant rowModel(int row) const;
    Q_INVOKABLE void selectRow(int section, int row);
    Q_INVOKABLE void deselectRow(int section, int row);
    Q_INVOKABLE bool canEditRow(int row) const;
    Q_INVOKABLE bool canMoveRow(int row) const;
    void moveRow(ORVXIndexPath from, ORVXIndexPath to);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    bool selectedFromClosure(int row) const;
    void showSelected(int row, bool selected);

    // The selected look each row was last told, as a cell keeps it until reloaded.
    QHash<int, bool> shownSelected_;
};

} // namespace orvane
