#include "iptv/ChannelSearchIndex.h"

#include "model/IPTVChannel.h"

#include <algorithm>
#include <iterator>

namespace orvane {

namespace {

// Letters a to z and digits have a bit each; every other character shares one of the
// remaining bits with others. A query of one such letter or digit is then answered by the
// mask alone.
constexpr int sharedBits = 64 - 26 - 10;

int bitOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    if (c >= u'0' && c <= u'9')
        return 26 + (c - u'0');
    return 36 + c % sharedBits;
}

bool hasOwnBit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

quint64 characterMask(QStringView text)
{
    quint64 mask = 0;
    for (const QChar c : text)
        mask |= quint64(1) << bitOf(c.unicode());
    return mask;
}

quint64 pairMask(QStringView text)
{
    quint64 mask = 0;
    for (qsizetype at = 1; at < text.size(); ++at)
        mask |= quint64(1) << ((quint32(text[at - 1].unicode()) * 37 + text[at].unicode()) % 64);
    return mask;
}

} // namespace

ChannelSearchIndex::ChannelSearchIndex(const QList<std::shared_ptr<IPTVChannel>>& channels)
{
    starts_.reserve(size_t(channels.size()) * fieldsPerChannel + 1);
    masks_.reserve(size_t(channels.size()));
    for (const auto& channel : channels) {
        Masks masks;
        const auto add = [&](const QString& text) {
            starts_.push_back(texts_.size());
            const QString lower = text.toLower();
            texts_ += lower;
            masks.characters |= characterMask(lower);
            masks.pairs |= pairMask(lower);
        };
        add(channel->displayName());
        add(channel->effectiveCategory());
        add(channel->tvgName.value_or(QString()));
        masks_.push_back(masks);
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

bool ChannelSearchIndex::holds(qsizetype position, QStringView needle) const
{
    // One search over the channel's three texts together; a hit that runs from one text into
    // the next is no match, and the search goes on after its first character.
    const size_t first = size_t(position) * fieldsPerChannel;
    const qsizetype begin = starts_[first];
    const qsizetype end = starts_[first + fieldsPerChannel];
    const QStringView texts = QStringView(texts_).sliced(begin, end - begin);
    const qsizetype second = starts_[first + 1] - begin;
    const qsizetype third = starts_[first + 2] - begin;
    const auto crosses = [&](qsizetype at, qsizetype boundary) {
        return at < boundary && at + needle.size() > boundary;
    };
    for (qsizetype at = texts.indexOf(needle); at >= 0; at = texts.indexOf(needle, at + 1)) {
        if (!crosses(at, second) && !crosses(at, third))
            return true;
    }
    return false;
}

std::vector<qsizetype> ChannelSearchIndex::matching(const QString& query) const
{
    std::vector<qsizetype> all(masks_.size());
    for (size_t position = 0; position < all.size(); ++position)
        all[position] = qsizetype(position);
    return matching(query, all);
}

std::vector<qsizetype> ChannelSearchIndex::matching(const QString& query,
                                                    std::span<const qsizetype> candidates) const
{
    const QString needle = query.toLower();
    if (needle.isEmpty())
        return {candidates.begin(), candidates.end()};
    const Masks wanted{characterMask(needle), pairMask(needle)};
    const auto mayHold = [&](qsizetype position) {
        const Masks& held = masks_[size_t(position)];
        return (held.characters & wanted.characters) == wanted.characters &&
               (held.pairs & wanted.pairs) == wanted.pairs;
    };
    std::vector<qsizetype> kept;
    if (needle.size() == 1 && hasOwnBit(needle.front().unicode())) {
        // The masks decide alone: counting first makes one block of the right size, where
        // growing one to most of the list would copy it several times.
        kept.reserve(size_t(std::count_if(candidates.begin(), candidates.end(), mayHold)));
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kept), mayHold);
        return kept;
    }
    // Grown as found, not reserved for every candidate: a block as large as the whole list
    // would be mapped and unmapped afresh each time, which costs more than the search.
    for (const qsizetype position : candidates) {
        if (mayHold(position) && holds(position, needle))
            kept.push_back(position);
    }
    return kept;
}

} // namespace orvane
