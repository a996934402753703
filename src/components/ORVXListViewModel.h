#pragma once

#include "components/ORVXIndexPath.h"

#include <QAbstractListModel>
#include <QMarginsF>
#include <QSizeF>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane {

// Drives a sectioned grid or list view with closures instead of a model of its own. Its rows
// are every (section, item) pair in order; each row gives the item's model ("itemModel"),
// whether it shows as selected ("isSelected"; undefined without `isSelectedItem`), and its
// "section" and "item". Headers, footers, sizes and insets are asked for by the delegates.
// An index outside the arrays gives no model. GUI thread only.
class ORVXListViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF headerSize MEMBER headerSize)
    Q_PROPERTY(QSizeF footerSize MEMBER footerSize)
    // The row the view should focus first, or -1 to let it choose.
    Q_PROPERTY(int preferredFocusedRow READ preferredFocusedRow CONSTANT)

public:
    enum Role
    {
        ItemModelRole = Qt::UserRole + 1,
        IsSelectedRole,
        SectionRole,
        ItemRole,
    };

    explicit ORVXListViewModel(QObject* parent = nullptr);

    QVariantList items;
    QVariantList headerItems;
    QVariantList footerItems;
    QSizeF headerSize;
    QSizeF footerSize;
    bool enableContextMenu = false;
    std::function<void(const QVariant& model)> onSelectItem;
    std::function<bool(const QVariant& model)> isSelectedItem;
    std::function<QVariant(ORVXIndexPath)> onMakeMenu;
    std::function<void(double contentOffsetY)> onScrollEnd;
    std::function<QVariant(ORVXIndexPath)> itemModelBlock;
    std::function<QVariant(ORVXIndexPath)> headerItemModelBlock;
    std::function<QVariant(ORVXIndexPath)> footerItemModelBlock;
    std::function<QSizeF(ORVXIndexPath)> cellSizeBlock;
    std::function<QMarginsF(ORVXIndexPath)> cellEdgeInsetsBlock;
    std::function<int()> sectionCountBlock;
    std::function<int(int section)> numberCountBlock;
    std::optional<ORVXIndexPath> preferredFocusedIndexPath;

    // Reads the closures and arrays again, as a view's reload does.
    Q_INVOKABLE void reloadData();

    Q_INVOKABLE int numberOfSections() const;
    Q_INVOKABLE int numberOfItems(int section) const;
    Q_INVOKABLE QVariant itemModel(int section, int item) const;
    Q_INVOKABLE QVariant headerModel(int section) const;
    Q_INVOKABLE QVariant footerModel(int section) const;
    // `flowItemSize` is the grid's own item size when it has one.
    Q_INVOKABLE QSizeF sizeForItem(int section, int item, QSizeF flowItemSize = {}) const;
    QMarginsF insets(int section) const;
    // {"top", "left", "bottom", "right"}
    Q_INVOKABLE QVariantMap insetsForSection(int section) const;
    Q_INVOKABLE void selectItem(int section, int item);
    // The context menu of an item, or undefined.
    Q_INVOKABLE QVariant contextMenu(int section, int item) const;
    Q_INVOKABLE void scrollEnded(double contentOffsetY);
    int preferredFocusedRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::optional<ORVXIndexPath> indexPathOfRow(int row) const;
};

} // namespace orvane
