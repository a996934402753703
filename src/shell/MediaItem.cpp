#include "shell/MediaItem.h"

#include <nlohmann/json.hpp>

namespace orvane {

MediaItem::MediaItem(ORVXMediaModel record)
    : record_(std::move(record))
    , valid_(true)
{}

QString MediaItem::id() const
{
    return record_.id.value_or(QString());
}

QString MediaItem::title() const
{
    return record_.title.value_or(QString());
}

QString MediaItem::type() const
{
    return record_.type.value_or(QString());
}

QString MediaItem::overview() const
{
    return record_.overview.value_or(QString());
}

QString MediaItem::seriesName() const
{
    return record_.seriesName.value_or(QString());
}

QString MediaItem::productionYear() const
{
    return record_.productionYear.value_or(QString());
}

QString MediaItem::primaryImage() const
{
    return record_.image ? record_.image->primary.value_or(QString()) : QString();
}

QString MediaItem::backdropImage() const
{
    return record_.image ? record_.image->backdrop.value_or(QString()) : QString();
}

bool MediaItem::operator==(const MediaItem& other) const
{
    return valid_ == other.valid_ && sameRecord(record_, other.record_);
}

bool sameRecord(const ORVXMediaModel& a, const ORVXMediaModel& b)
{
    // Another item, told without writing out both records (a grid that reuses its cards
    // compares one pair for every card it hands a new row).
    if (a.id != b.id)
        return false;
    // The records have no equality of their own; their JSON forms are complete.
    return nlohmann::ordered_json(a) == nlohmann::ordered_json(b);
}

} // namespace orvane

#include "moc_MediaItem.cpp"
