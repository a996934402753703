/*
 * Holds the value forms the web records share: the writers build JSON values, and the readers
 * fetch a required key through one lookup before converting it.
 */
#include "shell/WebJson.h"

#include "model/CacheDataModel.h"
#include "model/ModelJson.h"

#include <stdexcept>

namespace orvane::webjson {

namespace {
const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, const char* key)
{
    const auto found = object.find(key);
    // An absent key throws here, naming the key, so no reader falls back to a default.
    if (found == object.end())
        throw std::invalid_argument(std::string("missing key ") + key);
    return *found;
}
} // namespace

nlohmann::ordered_json uuid(const QUuid& id)
{
    return modeljson::text(id.toString(QUuid::WithoutBraces).toUpper());
}

nlohmann::ordered_json date(const QDateTime& time)
{
    // Subtracting in whole milliseconds keeps the fraction: 1500 ms past the reference date gives
    // 1.5.
    const double seconds = double(time.toMSecsSinceEpoch() - referenceDateOffsetSeconds * 1000) / 1000.0;
    return modeljson::number(seconds, "date");
}

QUuid readUuid(const nlohmann::ordered_json& object, const char* key)
{
    const QUuid id = QUuid::fromString(modeljson::readText(member(object, key), key));
    // fromString answers a null id for malformed text, so this rejects that and the all-zero UUID
    // alike.
    if (id.isNull())
        throw std::invalid_argument(std::string("not a UUID: ") + key);
    return id;
}

QDateTime readDate(const nlohmann::ordered_json& object, const char* key)
{
    const double seconds = modeljson::readDouble(member(object, key), key);
    // Rounds because a binary fraction may land just under a whole millisecond, which truncation
    // would lose.
    return QDateTime::fromMSecsSinceEpoch(qRound64((seconds + double(referenceDateOffsetSeconds)) * 1000.0),
                                          Qt::UTC);
}

QString readText(const nlohmann::ordered_json& object, const char* key)
{
    return modeljson::readText(member(object, key), key);
}

bool readBool(const nlohmann::ordered_json& object, const char* key)
{
    return modeljson::readBool(member(object, key), key);
}

void expectObject(const nlohmann::ordered_json& value, std::string_view record)
{
    modeljson::expectObject(value, record);
}

} // namespace orvane::webjson
