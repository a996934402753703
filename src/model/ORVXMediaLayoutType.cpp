/*
 * Converts a card layout between its enumerator, its raw integer and its name. JSON reading shares
 * the range check of mediaLayoutTypeFromRaw.
 */
#include "model/ORVXMediaLayoutType.h"

#include "model/ModelJson.h"

namespace orvane {

std::optional<ORVXMediaLayoutType> mediaLayoutTypeFromRaw(qint64 raw)
{
    // The bounds are the first and last enumerators: 4 gives episodeDetail, 5 gives nothing. A new
    // layout must raise the upper bound here and the range text in from_json.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<ORVXMediaLayoutType>(raw);
}

QString layoutName(ORVXMediaLayoutType type)
{
    switch (type) {
    case ORVXMediaLayoutType::none:
        return QStringLiteral("None");
    case ORVXMediaLayoutType::poster:
        return QStringLiteral("Poster");
    case ORVXMediaLayoutType::backdrop:
        return QStringLiteral("Backdrop");
    case ORVXMediaLayoutType::backdrop2x3:
        return QStringLiteral("Backdrop2:3");
    case ORVXMediaLayoutType::episodeDetail:
        return QStringLiteral("EpisodeDetail");
    }
    return {};
}

void to_json(nlohmann::ordered_json& json, ORVXMediaLayoutType type)
{
    json = static_cast<std::int64_t>(type);
}

void from_json(const nlohmann::ordered_json& json, ORVXMediaLayoutType& type)
{
    const auto layout = mediaLayoutTypeFromRaw(modeljson::readInt64(json, "layoutType"));
    // typeMismatch must not return, because the next step dereferences the layout.
    if (!layout)
        modeljson::typeMismatch("layoutType", "an integer from 0 to 4", json);
    type = *layout;
}

} // namespace orvane
