#pragma once

#include "danmaku/DanmakuItem.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

// The comments on screen, oldest first, as the overlay draws them. Rows are only ever
// inserted at the end and removed, never reset, so the views of the rows that stay are
// kept.
class DanmakuItemModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        TextRole,
        ColorRole,
        LaneRole,
    };

    explicit DanmakuItemModel(QObject* parent = nullptr);

    int count() const { return int(items_.size()); }
    const DanmakuItem& at(qsizetype row) const { return items_.at(row); }
    const QList<DanmakuItem>& items() const { return items_; }

    void append(QList<DanmakuItem> items);
    // Removes rows [0, count).
    void removeFirst(qsizetype count);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<DanmakuItem> items_;
};

} // namespace orvane
