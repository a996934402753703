/*
 * Converts an item kind to and from its raw integer, refusing numbers that name no kind.
 */
#include "model/ORVXMediaType.h"

#include "model/ModelJson.h"

namespace orvane {

std::optional<ORVXMediaType> mediaTypeFromRaw(qint64 raw)
{
    // The enumerators run from 0 to 7 without a gap, so 7 gives collection and 8 gives nothing.
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return static_cast<ORVXMediaType>(raw);
}

void to_json(nlohmann::ordered_json& json, ORVXMediaType type)
{
    json = static_cast<std::int64_t>(type);
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaType& type)
{
    const auto read = mediaTypeFromRaw(modeljson::readInt64(json, "mediaType"));
    if (!read)
        modeljson::typeMismatch("mediaType", "an integer from 0 to 7", json);
    type = *read;
}

} // namespace orvane
