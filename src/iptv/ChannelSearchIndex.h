#pragma once

#include <QList>
#include <QString>
#include <QStringMatcher>

#include <memory>
#include <span>
#include <vector>

namespace orvane {

class IPTVChannel;

// The searched texts of a channel list, lower-cased once: display name, effective category
// and guide name of every channel, one after another in one buffer. A query is matched
// within each text, never across two.
class ChannelSearchIndex
{
public:
    ChannelSearchIndex() = default;
    explicit ChannelSearchIndex(const QList<std::shared_ptr<IPTVChannel>>& channels);

    // A query as IPTVChannel::matches() takes it, prepared for matching many channels.
    static QStringMatcher matcher(const QString& query);

    // Whether the channel at this position of the indexed list matches; the same answer as
    // IPTVChannel::matches() for a non-empty query.
    bool matches(qsizetype position, const QStringMatcher& query) const;
    // The positions of the matching channels, in list order.
    std::vector<qsizetype> matching(const QString& query) const;
    // The positions among `candidates` (a subset of the list, in any order) whose channels
    // match, in the order of `candidates`.
    std::vector<qsizetype> matching(const QString& query, std::span<const qsizetype> candidates) const;

    qsizetype size() const { return qsizetype(masks_.size()); }

private:
    static constexpr size_t fieldsPerChannel = 3;

    // Whether the lower-cased `needle` lies within one of the channel's texts.
    bool holds(qsizetype position, QStringView needle) const;

    QString texts_;
    // Where each channel's three texts begin; a text ends where the next begins.
    std::vector<qsizetype> starts_;
    // Per channel, which characters and which pairs of neighbours within one text its texts
    // hold (see ChannelSearchIndex.cpp): a channel whose masks lack a bit of the query's
    // cannot match, so most are passed over without reading their texts.
    struct Masks
    {
        quint64 characters = 0;
        quint64 pairs = 0;
    };
    std::vector<Masks> masks_;
};

} // namespace orvane
