/*
 * Turns a channel into a row of nine values and back, and links it to its source in both
 * directions: the source's list shares ownership of the channel, while the channel refers back
 * weakly. Storing reads columnValues() and loading goes through setColumnValues(); both rely on
 * the column order in table(). setDataSource() and didDelete() edit the source's list, so that it
 * does not keep a channel that has moved away or been deleted.
 */
#include "model/IPTVChannel.h"

#include "core/database/ModelContext.h"
#include "model/IPTVDataSource.h"

namespace orvane {

namespace {

// An invalid value becomes an absent text, while a valid empty string stays present;
// channelColumn() keeps the same distinction in the other direction.
std::optional<QString> channelText(const QVariant& value)
{
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QVariant channelColumn(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

void removeFrom(IPTVDataSource& source, const IPTVChannel* channel)
{
    if (source.channels)
        source.channels->removeIf([channel](const auto& listed) { return listed.get() == channel; });
}

} // namespace

IPTVChannel::IPTVChannel()
    : id(defaultIdentifier())
{}

IPTVChannel::IPTVChannel(QString name, QString streamUrl)
    : IPTVChannel()
{
    this->name = std::move(name);
    this->streamUrl = std::move(streamUrl);
}

QString IPTVChannel::displayName() const
{
    if (!name.isEmpty())
        return name;
    return tvgName.value_or(QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "未知频道")));
}

QString IPTVChannel::effectiveCategory() const
{
    if (category)
        return *category;
    // The same text in every language: channels are grouped by it. Views show it through
    // the catalogue (qsTranslate("Orvane", category)).
    return groupTitle.value_or(QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "未分类")));
}

bool IPTVChannel::isValid() const
{
    return streamUrl.startsWith(QLatin1String("http://")) || streamUrl.startsWith(QLatin1String("https://"));
}

bool IPTVChannel::matches(const QString& query) const
{
    const QString needle = query.toLower();
    // The guide name needs its own test because displayName() falls back on it only when the name
    // is empty: with name "One" and tvgName "Uno", the query "UN" misses the display name but
    // matches here.
    return displayName().toLower().contains(needle) || effectiveCategory().toLower().contains(needle) ||
           (tvgName && tvgName->toLower().contains(needle));
}

const StoreTable& IPTVChannel::table()
{
    static const StoreTable table{
        .name = QStringLiteral("IPTVChannel"),
        .columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("streamUrl"),
                    QStringLiteral("logoUrl"), QStringLiteral("category"), QStringLiteral("tvgId"),
                    QStringLiteral("tvgName"), QStringLiteral("groupTitle"), QStringLiteral("dataSource")},
        .order = 3,
    };
    return table;
}

QVariantList IPTVChannel::columnValues() const
{
    // A source that is not stored yet has no row to refer to; it is inserted first when both
    // are saved together.
    const std::shared_ptr<IPTVDataSource> source = dataSource();
    const QVariant sourceKey =
        source && source->persistentId() != 0 ? QVariant(source->persistentId()) : QVariant();
    // The positions must agree with the columns in table() and the indexes in setColumnValues(); a
    // new column has to be added in all three places.
    return {id,
            name,
            streamUrl,
            channelColumn(logoUrl),
            channelColumn(category),
            channelColumn(tvgId),
            channelColumn(tvgName),
            channelColumn(groupTitle),
            sourceKey};
}

void IPTVChannel::setDataSource(const std::shared_ptr<IPTVDataSource>& source)
{
    // Leaving the old list first keeps the channel from being listed twice: setting the same
    // source again moves it to the end. The caller must hold a shared_ptr to the channel, since
    // this removal may drop the list's share before shared_from_this() is called below.
    if (const std::shared_ptr<IPTVDataSource> previous = dataSource())
        removeFrom(*previous, this);
    dataSource_ = source;
    if (source) {
        if (!source->channels)
            source->channels = QList<std::shared_ptr<IPTVChannel>>();
        source->channels->append(std::static_pointer_cast<IPTVChannel>(shared_from_this()));
    }
}

void IPTVChannel::setColumnValues(const QVariantList& values, ModelContext& context)
{
    id = values.value(0).toString();
    name = values.value(1).toString();
    streamUrl = values.value(2).toString();
    logoUrl = channelText(values.value(3));
    category = channelText(values.value(4));
    tvgId = channelText(values.value(5));
    tvgName = channelText(values.value(6));
    groupTitle = channelText(values.value(7));
    // Loading the source loads its channel list, this channel among them.
    const QVariant sourceKey = values.value(8);
    dataSource_ = sourceKey.isValid() ? context.model<IPTVDataSource>(sourceKey.toLongLong())
                                      : std::shared_ptr<IPTVDataSource>();
}

void IPTVChannel::didDelete()
{
    if (const std::shared_ptr<IPTVDataSource> source = dataSource())
        removeFrom(*source, this);
}

bool IPTVChannel::hasSameState(const PersistentModel& snapshot) const
{
    const auto& saved = static_cast<const IPTVChannel&>(snapshot);
    // Two different sources that are not stored yet both give an empty source column, so the
    // source pointers are compared as well.
    return columnValues() == saved.columnValues() && dataSource() == saved.dataSource();
}

} // namespace orvane
