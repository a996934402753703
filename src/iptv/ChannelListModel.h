#pragma once

#include "model/IPTVChannel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// Channels as a list model for the channel grid: each row's id, shown name, shown
// category and logo address. The rows are positions into a list shared with their owner,
// so a new selection costs no copy of the channels.
//
// Replacing the rows is no reset: the rows the old and new lists both have change in place
// (one dataChanged), the others are removed from or added at the end. A view then updates
// the few cards it shows instead of dropping every card and laying the whole list out
// again. `rowsAboutToBeReplaced` comes first, so that a view can note its current card's
// id; `rowsReplaced` once the row count is the new one but before the dataChanged, so that
// the view moves to that card's new row first and the dataChanged then only reaches the
// cards it shows there (moving after it rebound every shown card for nothing).
class ChannelListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its view model")

public:
    using Channels = QList<std::shared_ptr<IPTVChannel>>;
    // Positions into a channel list; shared, never changed once made.
    using Positions = std::shared_ptr<const std::vector<qsizetype>>;

    enum Role
    {
        ChannelIdRole = Qt::UserRole + 1,
        NameRole,
        CategoryRole,
        LogoUrlRole,
        StreamUrlRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The shown channels as a list of their own, made when first asked for.
    const Channels& channels() const;
    qsizetype size() const { return rows_ ? qsizetype(rows_->size()) : 0; }
    void setChannels(Channels channels);
    // Shows these positions of `source`, in this order.
    void setRows(Channels source, Positions rows);
    std::shared_ptr<IPTVChannel> channel(qsizetype row) const;
    // The row of the channel with this id; -1 when none has it.
    Q_INVOKABLE int rowOf(const QString& channelId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void rowsAboutToBeReplaced();
    void rowsReplaced();

private:
    void replaceRows(Channels source, Positions rows);

    Channels source_;
    Positions rows_;
    mutable std::optional<Channels> channels_;
};

} // namespace orvane
