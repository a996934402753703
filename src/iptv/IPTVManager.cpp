/*
 * Keeps sorted in-memory lists of the stored sources and channels and answers queries from them.
 * Each change takes the same path: edit the model objects or the context, call save(), then reload
 * the affected list, which emits its change signal. Because save() throws, a failed save skips the
 * reload and its signal. The search index and the category list are built from the channel list on
 * demand and dropped at each channel load.
 */
#include "iptv/IPTVManager.h"

#include "core/database/DataManager.h"
#include "core/database/ModelContext.h"
#include "core/platform/Log.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace orvane {

IPTVManager& IPTVManager::shared()
{
    // Made on first use and not deleted at exit, so it does not depend on the order in which
    // statics are destroyed.
    static IPTVManager* manager = new IPTVManager(DataManager::shared().context());
    return *manager;
}

IPTVManager::IPTVManager(ModelContext& context, QLocale locale, QObject* parent)
    : QObject(parent)
    , context_(context)
    , locale_(std::move(locale))
{}

template <class T>
bool IPTVManager::fetchSortedByName(QList<std::shared_ptr<T>>& records, QString* error)
{
    auto fetched = context_.fetch<T>({}, error);
    if (!fetched) {
        records.clear();
        return false;
    }
    records = std::move(*fetched);
    QCollator collator(locale_);
    // With numeric mode "CCTV 2" sorts before "CCTV 10"; compared digit by digit it would come
    // after.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per name, so that the sort compares bytes and never runs the collation.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(records.size()));
    for (const auto& record : records)
        keys.push_back(collator.sortKey(record->name));
    // The sort moves positions, not records, because keys[i] must stay paired with records[i]. For
    // the stored names B, A the order becomes 1, 0.
    std::vector<qsizetype> order(size_t(records.size()));
    std::iota(order.begin(), order.end(), 0);
    // Equal names keep the order they were stored in.
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QList<std::shared_ptr<T>> sorted;
    sorted.reserve(records.size());
    for (qsizetype position : order)
        sorted.append(std::move(records[position]));
    records = std::move(sorted);
    return true;
}

void IPTVManager::loadDataSources()
{
    QString error;
    if (!fetchSortedByName(dataSources_, &error))
        ORV_LOG("loadDataSources()", QStringLiteral("Failed to load IPTV data sources: ") + error);
    // Set after a failed load too, so that reads do not retry the fetch each time, and before the
    // signal, so that a slot calling dataSources() does not load again.
    sourcesLoaded_ = true;
    Q_EMIT dataSourcesChanged();
}

void IPTVManager::loadChannels()
{
    QString error;
    if (!fetchSortedByName(channels_, &error))
        ORV_LOG("loadChannels()", QStringLiteral("Failed to load IPTV channels: ") + error);
    channelsLoaded_ = true;
    // Both caches describe the old list: the index yields positions in channels_, which could mean
    // other channels after a reload. They are dropped before the signal, since a slot may search
    // at once.
    searchIndex_.reset();
    categories_.reset();
    Q_EMIT channelsChanged();
}

void IPTVManager::ensureLoaded()
{
    if (!sourcesLoaded_)
        loadDataSources();
    if (!channelsLoaded_)
        loadChannels();
}

const IPTVManager::Sources& IPTVManager::dataSources()
{
    ensureLoaded();
    return dataSources_;
}

const IPTVManager::Channels& IPTVManager::channels()
{
    ensureLoaded();
    return channels_;
}

void IPTVManager::save()
{
    QString error;
    if (!context_.save(&error))
        throw SaveError(error);
}

std::shared_ptr<IPTVDataSource> IPTVManager::addDataSource(const QString& name, const QString& url)
{
    auto source = std::make_shared<IPTVDataSource>(name, url);
    context_.insert(source);
    save();
    loadDataSources();
    return source;
}

void IPTVManager::updateDataSource(const std::shared_ptr<IPTVDataSource>& source)
{
    source->markUpdated();
    save();
    loadDataSources();
}

void IPTVManager::deleteDataSource(const std::shared_ptr<IPTVDataSource>& source)
{
    context_.remove(source);
    save();
    loadDataSources();
    // The source's channels go with it, so the channel list has to be read again too.
    loadChannels();
}

void IPTVManager::toggleDataSource(const std::shared_ptr<IPTVDataSource>& source)
{
    source->isEnabled = !source->isEnabled;
    source->markUpdated();
    save();
    loadDataSources();
}

void IPTVManager::addChannel(const std::shared_ptr<IPTVChannel>& channel)
{
    context_.insert(channel);
    save();
    loadChannels();
}

void IPTVManager::replaceChannels(const Channels& channels, const std::shared_ptr<IPTVDataSource>& source)
{
    for (const auto& old : source->allChannels())
        context_.remove(old);
    for (const auto& channel : channels) {
        channel->setDataSource(source);
        context_.insert(channel);
    }
    // An empty list of new channels leaves the source with an empty list, not with none.
    if (!source->channels)
        source->channels = Channels();
    source->markUpdated();
    save();
    loadChannels();
}

void IPTVManager::deleteChannel(const std::shared_ptr<IPTVChannel>& channel)
{
    context_.remove(channel);
    save();
    loadChannels();
}

IPTVManager::Channels IPTVManager::channels(const std::shared_ptr<IPTVDataSource>& source)
{
    Channels found;
    for (const auto& channel : channels()) {
        const auto owner = channel->dataSource();
        // Owners are matched by id, not by pointer. A channel without a source never matches, and
        // a null source gives an empty list.
        if (owner && source && owner->id == source->id)
            found.append(channel);
    }
    return found;
}

IPTVManager::Channels IPTVManager::channels(const QString& category)
{
    Channels found;
    for (const auto& channel : channels()) {
        if (channel->effectiveCategory() == category)
            found.append(channel);
    }
    return found;
}

IPTVManager::Channels IPTVManager::searchChannels(const QString& query)
{
    if (query.isEmpty())
        return channels();
    // searchIndex() loads the lists if needed, so channels_ can be read directly below; the index
    // was built from that same list and its positions fit it.
    const ChannelSearchIndex& index = searchIndex();
    Channels found;
    for (qsizetype position : index.matching(query))
        found.append(channels_[position]);
    return found;
}

const ChannelSearchIndex& IPTVManager::searchIndex()
{
    ensureLoaded();
    if (!searchIndex_)
        searchIndex_.emplace(channels_);
    return *searchIndex_;
}

QStringList IPTVManager::allCategories()
{
    ensureLoaded();
    if (categories_)
        return *categories_;
    QStringList distinct;
    QSet<QString> seen;
    for (const auto& channel : channels_) {
        QString category = channel->effectiveCategory();
        if (!seen.contains(category)) {
            seen.insert(category);
            distinct.append(std::move(category));
        }
    }
    // Code point order of the composed forms, each made once.
    std::vector<std::pair<QList<uint>, qsizetype>> keys;
    // Comparing code points differs from comparing UTF-16 units: U+1F600 is held as D83D DE00 and
    // would sort before U+FF21, but by code point it comes after. Spellings that compose to the
    // same text stay separate entries, in order of first appearance.
    keys.reserve(size_t(distinct.size()));
    for (qsizetype i = 0; i < distinct.size(); ++i)
        keys.emplace_back(distinct[i].normalized(QString::NormalizationForm_C).toUcs4(), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(distinct.size());
    for (const auto& key : keys)
        sorted.append(distinct[key.second]);
    categories_ = sorted;
    return sorted;
}

IPTVManager::Sources IPTVManager::enabledDataSources()
{
    Sources enabled;
    for (const auto& source : dataSources()) {
        if (source->isEnabled)
            enabled.append(source);
    }
    return enabled;
}

qsizetype IPTVManager::totalChannelCount()
{
    return channels().size();
}

qsizetype IPTVManager::dataSourceCount()
{
    return dataSources().size();
}

qsizetype IPTVManager::enabledDataSourceCount()
{
    return enabledDataSources().size();
}

} // namespace orvane
