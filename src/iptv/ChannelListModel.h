#pragma once

#include "model/IPTVChannel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// Channels as a list model for the channel grid: each row's id, shown name, shown
// category and logo address. Replacing the list resets the model; views find their
// current card again by its id.
class ChannelListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its view model")

public:
    using Channels = QList<std::shared_ptr<IPTVChannel>>;

    enum Role
    {
        ChannelIdRole = Qt::UserRole + 1,
        NameRole,
        CategoryRole,
        LogoUrlRole,
        StreamUrlRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const Channels& channels() const { return channels_; }
    void setChannels(Channels channels);
    std::shared_ptr<IPTVChannel> channel(qsizetype row) const;
    // The row of the channel with this id; -1 when none has it.
    Q_INVOKABLE int rowOf(const QString& channelId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    Channels channels_;
};

} // namespace orvane
