#include "iptv/ChannelSearchIndex.h"

#include "model/IPTVChannel.h"

namespace orvane {

ChannelSearchIndex::ChannelSearchIndex(const QList<std::shared_ptr<IPTVChannel>>& channels)
{
    starts_.reserve(size_t(channels.size()) * fieldsPerChannel + 1);
    for (const auto& channel : channels) {
        starts_.push_back(texts_.size());
        texts_ += channel->displayName().toLower();
        starts_.push_back(texts_.size());
        texts_ += channel->effectiveCategory().toLower();
        starts_.push_back(texts_.size());
        if (channel->tvgName)
            texts_ += channel->tvgName->toLower();
    }
    starts_.push_back(texts_.size());
}

QStringMatcher ChannelSearchIndex::matcher(const QString& query)
{
    return QStringMatcher(query.toLower(), Qt::CaseSensitive);
}

bool ChannelSearchIndex::matches(qsizetype position, const QStringMatcher& query) const
{
    const size_t first = size_t(position) * fieldsPerChannel;
    if (position < 0 || first + fieldsPerChannel >= starts_.size())
        return false;
    const QStringView texts(texts_);
    for (size_t field = first; field < first + fieldsPerChannel; ++field) {
        const QStringView text = texts.sliced(starts_[field], starts_[field + 1] - starts_[field]);
        if (query.indexIn(text) >= 0)
            return true;
    }
    return false;
}

std::vector<qsizetype> ChannelSearchIndex::matching(const QString& query) const
{
    const QStringMatcher needle = matcher(query);
    std::vector<qsizetype> positions;
    for (qsizetype position = 0; position < size(); ++position) {
        if (matches(position, needle))
            positions.push_back(position);
    }
    return positions;
}

} // namespace orvane
