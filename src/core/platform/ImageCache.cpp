/*
 * Keeps images in a list ordered by last use, with a hash from key to list position, so that
 * lookup, promotion and removal need no search. List, hash and cost sum change together under one
 * mutex. remove() and evict() take no lock themselves and need the caller to hold it, as the mutex
 * is not recursive.
 */
#include "core/platform/ImageCache.h"

namespace orvane {

ImageCache::ImageCache(qsizetype countLimit, qint64 totalCostLimit)
    : countLimit_(countLimit)
    , totalCostLimit_(totalCostLimit)
{}

void ImageCache::setCountLimit(qsizetype limit)
{
    QMutexLocker lock(&mutex_);
    countLimit_ = limit;
    evict();
}

void ImageCache::setTotalCostLimit(qint64 limit)
{
    QMutexLocker lock(&mutex_);
    totalCostLimit_ = limit;
    evict();
}

qsizetype ImageCache::countLimit() const
{
    QMutexLocker lock(&mutex_);
    return countLimit_;
}

qint64 ImageCache::totalCostLimit() const
{
    QMutexLocker lock(&mutex_);
    return totalCostLimit_;
}

std::optional<QImage> ImageCache::object(const QString& key)
{
    QMutexLocker lock(&mutex_);
    const auto found = index_.constFind(key);
    if (found == index_.constEnd())
        return std::nullopt;
    // Splicing relinks the node in place, so the iterator kept in the hash stays valid.
    entries_.splice(entries_.begin(), entries_, *found);
    return entries_.front().image;
}

void ImageCache::setObject(const QString& key, const QImage& image, qint64 cost)
{
    QMutexLocker lock(&mutex_);
    // The old entry goes even when the new image is then refused, so the key cannot answer with a
    // stale image.
    if (const auto found = index_.constFind(key); found != index_.constEnd())
        remove(*found);
    if (cost < 0 || cost > totalCostLimit_ || countLimit_ <= 0)
        return;
    entries_.push_front({key, image, cost});
    index_.insert(key, entries_.begin());
    totalCost_ += cost;
    evict();
}

void ImageCache::removeAllObjects()
{
    QMutexLocker lock(&mutex_);
    entries_.clear();
    index_.clear();
    totalCost_ = 0;
}

qsizetype ImageCache::count() const
{
    QMutexLocker lock(&mutex_);
    return qsizetype(entries_.size());
}

qint64 ImageCache::totalCost() const
{
    QMutexLocker lock(&mutex_);
    return totalCost_;
}

void ImageCache::remove(std::list<Entry>::iterator entry)
{
    totalCost_ -= entry->cost;
    index_.remove(entry->key);
    entries_.erase(entry);
}

void ImageCache::evict()
{
    // With a cost limit of 100 and costs 40, 30 and 50 from newest to oldest, the sum of 120 falls
    // to 70 after one removal.
    while (!entries_.empty() && (qsizetype(entries_.size()) > countLimit_ || totalCost_ > totalCostLimit_))
        remove(std::prev(entries_.end()));
}

} // namespace orvane
