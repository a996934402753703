/*
 * Converts orientations to their stored names and back by scanning one shared table, so the two
 * directions cannot disagree.
 */
#include "player/VideoOrientation.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

// A new orientation needs a row here and a larger array size; without a row its name comes out
// empty.
const std::array<std::pair<VideoOrientation, const char*>, 3> names = {{
    {VideoOrientation::landscapeLeft, "landscapeLeft"},
    {VideoOrientation::landscapeRight, "landscapeRight"},
    {VideoOrientation::portrait, "portrait"},
}};

} // namespace

QString rawValue(VideoOrientation orientation)
{
    for (const auto& [value, name] : names) {
        if (value == orientation)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<VideoOrientation> videoOrientationFromRawValue(const QString& text)
{
    for (const auto& [value, name] : names) {
        // The match is exact and case-sensitive: "Portrait" gives nothing.
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

} // namespace orvane
