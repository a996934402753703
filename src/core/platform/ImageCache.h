#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <list>
#include <optional>

namespace orvane {

// Decoded images by key, bounded by a count and by a total cost; when either is passed the
// least recently used images go first. Safe to use from any thread.
class ImageCache
{
public:
    ImageCache(qsizetype countLimit, qint64 totalCostLimit);

    void setCountLimit(qsizetype limit);
    void setTotalCostLimit(qint64 limit);
    qsizetype countLimit() const;
    qint64 totalCostLimit() const;

    std::optional<QImage> object(const QString& key);
    // An image that alone costs more than the limit is not kept.
    void setObject(const QString& key, const QImage& image, qint64 cost);
    void removeAllObjects();

    qsizetype count() const;
    qint64 totalCost() const;

private:
    struct Entry
    {
        QString key;
        QImage image;
        qint64 cost = 0;
    };

    void remove(std::list<Entry>::iterator entry);
    void evict();

    mutable QMutex mutex_;
    qsizetype countLimit_;
    qint64 totalCostLimit_;
    qint64 totalCost_ = 0;
    // Most recently used first.
    std::list<Entry> entries_;
    QHash<QString, std::list<Entry>::iterator> index_;
};

} // namespace orvane
