/*
 * Maps the section type to its integer and back, refusing numbers without an enumerator.
 */
#include "model/ORVXAlbumMediaType.h"

#include "model/ModelJson.h"

namespace orvane {

std::optional<ORVXAlbumMediaType> albumMediaTypeFromRaw(qint64 raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ORVXAlbumMediaType>(raw);
}

void to_json(nlohmann::ordered_json& json, ORVXAlbumMediaType type)
{
    json = static_cast<std::int64_t>(type);
}

void from_json(const nlohmann::ordered_json& json, ORVXAlbumMediaType& type)
{
    // 2.0 is read as 2 and gives resume, 4 gives nothing and throws below, and a text already
    // throws inside readInt64.
    const auto read = albumMediaTypeFromRaw(modeljson::readInt64(json, "type"));
    if (!read)
        modeljson::typeMismatch("type", "an integer from 0 to 3", json);
    type = *read;
}

} // namespace orvane
