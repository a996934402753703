#include "player/FormatDurationStandIn.h"

#include <cmath>

namespace orvane {

QString formatDuration(double seconds)
{
    // 2^63 is the first double beyond a signed 64-bit number.
    if (!std::isfinite(seconds) || std::abs(seconds) >= 9223372036854775808.0)
        return QStringLiteral("--:--:--");
    const auto whole = static_cast<qint64>(seconds);
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return two(whole / 3600) + QLatin1Char(':') + two(whole / 60 % 60) + QLatin1Char(':') + two(whole % 60);
}

} // namespace orvane
