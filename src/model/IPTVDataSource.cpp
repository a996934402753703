/*
 * Converts a playlist source to and from its row and gathers the channels that belong to it. The
 * row holds only the source's own fields; the channel list is not a column but is fetched in
 * didLoad() through the channels' "dataSource" column. cascadedModels() hands that list on as the
 * models that follow the source, and hasSameState() compares it along with the row.
 */
#include "model/IPTVDataSource.h"

#include "core/database/ModelContext.h"
#include "core/registry/Uuid.h"
#include "model/IPTVChannel.h"

namespace orvane {

QString defaultIdentifier()
{
    return newUuidString();
}

IPTVDataSource::IPTVDataSource()
    : id(defaultIdentifier())
    , createdAt(QDateTime::currentDateTimeUtc())
    , updatedAt(QDateTime::currentDateTimeUtc())
{}

IPTVDataSource::IPTVDataSource(QString name, QString url)
    : IPTVDataSource()
{
    this->name = std::move(name);
    this->url = std::move(url);
}

void IPTVDataSource::markUpdated()
{
    updatedAt = QDateTime::currentDateTimeUtc();
}

QList<std::shared_ptr<IPTVChannel>> IPTVDataSource::allChannels() const
{
    return channels.value_or(QList<std::shared_ptr<IPTVChannel>>());
}

qsizetype IPTVDataSource::channelCount() const
{
    return channels ? channels->size() : 0;
}

const StoreTable& IPTVDataSource::table()
{
    static const StoreTable table{
        .name = QStringLiteral("IPTVDataSource"),
        .columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("url"),
                    QStringLiteral("createdAt"), QStringLiteral("updatedAt"), QStringLiteral("isEnabled")},
        .order = 2,
    };
    return table;
}

QVariantList IPTVDataSource::columnValues() const
{
    // Dates are stored as milliseconds since the epoch, which drops any time zone;
    // setColumnValues() reads them back as UTC, matching the constructor and markUpdated().
    return {id,
            name,
            url,
            createdAt.toMSecsSinceEpoch(),
            updatedAt.toMSecsSinceEpoch(),
            qint64(isEnabled ? 1 : 0)};
}

void IPTVDataSource::setColumnValues(const QVariantList& values, ModelContext& /*context*/)
{
    id = values.value(0).toString();
    name = values.value(1).toString();
    url = values.value(2).toString();
    createdAt = QDateTime::fromMSecsSinceEpoch(values.value(3).toLongLong(), Qt::UTC);
    updatedAt = QDateTime::fromMSecsSinceEpoch(values.value(4).toLongLong(), Qt::UTC);
    isEnabled = values.value(5).toLongLong() != 0;
}

void IPTVDataSource::didLoad(ModelContext& context)
{
    // The channels that refer to this source, loaded now so that the list is whole.
    const auto found =
        context.fetch<IPTVChannel>({.where = {{QStringLiteral("dataSource"), persistentId()}}});
    // A failed fetch leaves an empty list rather than an absent one, so here it looks the same as
    // a source without channels.
    channels = found ? *found : QList<std::shared_ptr<IPTVChannel>>();
}

QList<std::shared_ptr<PersistentModel>> IPTVDataSource::cascadedModels() const
{
    QList<std::shared_ptr<PersistentModel>> cascaded;
    if (channels) {
        for (const auto& channel : *channels)
            cascaded.append(channel);
    }
    return cascaded;
}

bool IPTVDataSource::hasSameState(const PersistentModel& snapshot) const
{
    const auto& saved = static_cast<const IPTVDataSource&>(snapshot);
    // The lists are compared by pointer and order: adding, removing or reordering channels counts
    // as a change, but editing a field inside a listed channel does not.
    return columnValues() == saved.columnValues() && channels == saved.channels;
}

} // namespace orvane
