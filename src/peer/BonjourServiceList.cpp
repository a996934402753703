/*
 * Shows the peer records to QML as a flat list model and applies changes with the narrowest model
 * signals. replace() turns a new list into removals, moves, inserts and updates matched by id,
 * while setState() touches one row between such lists. Both find rows through rowOf(), and
 * records_ is changed only between the matching begin and end calls when rows come, go or move.
 */
#include "peer/BonjourServiceList.h"

namespace orvane {

namespace {

QString stateName(ServiceConnectionState::Kind kind)
{
    switch (kind) {
    case ServiceConnectionState::Kind::disconnected:
        return QStringLiteral("disconnected");
    case ServiceConnectionState::Kind::connecting:
        return QStringLiteral("connecting");
    case ServiceConnectionState::Kind::connected:
        return QStringLiteral("connected");
    case ServiceConnectionState::Kind::failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString hostCaption(const ServiceEndpoint& endpoint)
{
    // A fully qualified DNS name may end in the root dot; "studio.local." is shown as
    // "studio.local".
    const QString host = endpoint.host.endsWith(QLatin1Char('.')) ? endpoint.host.chopped(1) : endpoint.host;
    const QString address = endpoint.addresses.isEmpty() ? QString() : endpoint.addresses.first().toString();
    // With one part missing, joining them yields just the other, without the separator.
    if (host.isEmpty() || address.isEmpty())
        return host + address;
    return host + QStringLiteral(" · ") + address;
}

} // namespace

BonjourServiceList::BonjourServiceList(QObject* parent)
    : QAbstractListModel(parent)
{
    // count changes only with inserted and removed rows, so moves and state changes do not
    // announce it.
    QObject::connect(this, &QAbstractItemModel::rowsInserted, this, &BonjourServiceList::countChanged);
    QObject::connect(this, &QAbstractItemModel::rowsRemoved, this, &BonjourServiceList::countChanged);
}

int BonjourServiceList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

QVariant BonjourServiceList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BonjourServiceModel& record = records_.at(index.row());
    switch (role) {
    case IdRole:
        return record.id.toString(QUuid::WithoutBraces);
    case NameRole:
        return record.name;
    case VersionRole:
        return record.version ? QVariant(*record.version) : QVariant();
    case NoteRole:
        return record.note ? QVariant(*record.note) : QVariant();
    case PlatformSymbolRole:
        return iconName(record.platform);
    case StateRole:
        return stateName(record.connectionState.kind);
    case FailureRole:
        return record.connectionState.message;
    case HostRole:
        return hostCaption(record.endpoint);
    default:
        return {};
    }
}

QHash<int, QByteArray> BonjourServiceList::roleNames() const
{
    return {
        {IdRole, "serviceId"},
        {NameRole, "name"},
        {VersionRole, "version"},
        {NoteRole, "note"},
        {PlatformSymbolRole, "platformSymbol"},
        {StateRole, "connectionState"},
        {FailureRole, "failure"},
        {HostRole, "host"},
    };
}

// Searches from `from` to the end and returns -1 for no match. replace() passes the row it is
// filling, since the rows before it are already settled.
qsizetype BonjourServiceList::rowOf(const QUuid& id, qsizetype from) const
{
    for (qsizetype row = from; row < records_.size(); ++row) {
        if (records_[row].id == id)
            return row;
    }
    return -1;
}

void BonjourServiceList::replace(const QList<BonjourServiceModel>& records)
{
    // Rows whose record is gone go first; the rest are moved, changed or inserted in order.
    for (qsizetype row = records_.size() - 1; row >= 0; --row) {
        // Going from the last row to the first keeps the positions still to be visited valid after
        // a removal. The id is copied because the row may be removed.
        const QUuid id = records_[row].id;
        const bool kept = std::any_of(records.begin(), records.end(),
                                      [&](const BonjourServiceModel& record) { return record.id == id; });
        if (!kept) {
            beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
            records_.removeAt(row);
            endRemoveRows();
        }
    }
    for (qsizetype row = 0; row < records.size(); ++row) {
        // Starting at `row` also means that a second record with an id already placed does not
        // take over the earlier row; it is matched or inserted further down.
        const qsizetype found = rowOf(records[row].id, row);
        if (found < 0) {
            beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
            records_.insert(row, records[row]);
            endInsertRows();
            continue;
        }
        if (found != row) {
            // The row only ever moves up, as found is greater than row here, so the destination
            // needs none of the adjustment Qt asks for when moving down. From A, B, C to C, A: B
            // is removed first, then C moves from 1 to 0, and A is found at 1.
            beginMoveRows({}, static_cast<int>(found), static_cast<int>(found), {}, static_cast<int>(row));
            records_.move(found, row);
            endMoveRows();
        }
        records_[row] = records[row];
        // Sent without a role list, so views read the whole row again, even if the record is equal
        // to the old one.
        Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
    }
}

bool BonjourServiceList::setState(const QUuid& id, const ServiceConnectionState& state)
{
    const qsizetype row = rowOf(id);
    if (row < 0)
        return false;
    records_[row].connectionState = state;
    // Only these two roles depend on connectionState, so the other values of the row are not read
    // again.
    Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)), {StateRole, FailureRole});
    return true;
}

} // namespace orvane
