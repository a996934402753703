#pragma once

#include "model/ModelJson.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace orvane {

// Seconds between 1970-01-01 and 2001-01-01 (UTC), the origin of the stored "time".
inline constexpr qint64 referenceDateOffsetSeconds = 978307200;

// One cached value with the time it was saved, as the key-value cache keeps media lists.
// JSON: {"items": ..., "time": seconds since 2001-01-01 00:00:00 UTC}; "items" is written
// only when there are items, "time" always and required on reading.
template <class T>
struct CacheDataModel
{
    std::optional<T> items;
    QDateTime time = QDateTime::currentDateTimeUtc();
};

template <class T>
void to_json(nlohmann::ordered_json& json, const CacheDataModel<T>& record)
{
    json = nlohmann::ordered_json::object();
    if (record.items)
        json["items"] = *record.items;
    // Whole milliseconds first, so that the number written is the exact decimal of the time.
    const double seconds =
        double(record.time.toMSecsSinceEpoch() - referenceDateOffsetSeconds * 1000) / 1000.0;
    json["time"] = modeljson::number(seconds, "time");
}

template <class T>
void from_json(const nlohmann::ordered_json& json, CacheDataModel<T>& record)
{
    modeljson::expectObject(json, "CacheDataModel");
    CacheDataModel<T> read;
    read.items = modeljson::optionalMember(
        json, "items", [](const nlohmann::ordered_json& value, const char*) { return value.get<T>(); });
    const double seconds = modeljson::requiredMember(json, "time", modeljson::readDouble);
    const double milliseconds = (seconds + double(referenceDateOffsetSeconds)) * 1000.0;
    // Rounding a number beyond 64 bits is undefined; no stored time is that far away.
    if (!(std::abs(milliseconds) < 9.0e18))
        modeljson::typeMismatch("time", "a time within the range of dates", json.at("time"));
    read.time = QDateTime::fromMSecsSinceEpoch(qRound64(milliseconds), Qt::UTC);
    record = std::move(read);
}

} // namespace orvane
