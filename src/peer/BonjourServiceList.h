#pragma once

#include "peer/PeerRecords.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

// The peer records as rows for the service list. A new list is applied by id, row by row,
// so a row that stays keeps its delegate and the focus on it.
class BonjourServiceList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        NameRole,
        // Absent (undefined in QML) when the TXT record gives none.
        VersionRole,
        NoteRole,
        PlatformSymbolRole,
        // "disconnected", "connecting", "connected" or "failed".
        StateRole,
        FailureRole,
        // Which machine it is: the resolved host name and address, once known.
        HostRole,
    };

    explicit BonjourServiceList(QObject* parent = nullptr);

    int count() const { return static_cast<int>(records_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BonjourServiceModel>& records() const { return records_; }
    void replace(const QList<BonjourServiceModel>& records);
    // False when no row has that id.
    bool setState(const QUuid& id, const ServiceConnectionState& state);

Q_SIGNALS:
    void countChanged();

private:
    qsizetype rowOf(const QUuid& id, qsizetype from = 0) const;

    QList<BonjourServiceModel> records_;
};

} // namespace orvane
